import { describe, expect, it } from "vitest";
import { isImageLabelMime, isOttoShop, looksLikeRawZpl, sniffLabelMime, withDhl4x6Geometry } from "./label-format.js";

describe("label format", () => {
  it.each([
    ["JVBERi0xLjQK", "application/pdf"],
    ["iVBORw0KGgo=", "image/png"],
    ["/9j/4AAQSkZJRg==", "image/jpeg"],
    ["data:image/png;base64,iVBORw0KGgo=", "image/png"],
    ["  \niVBORw0KGgo=", "image/png"],
    ["R0lGODlh", "application/pdf"],
    ["", "application/pdf"],
    [null, "application/pdf"],
  ])("sniffLabelMime(%j) = %s", (base64, mime) => expect(sniffLabelMime(base64)).toBe(mime));

  it.each([
    ["image/png", true],
    ["image/jpeg", true],
    ["application/pdf", false],
    [null, false],
  ])("isImageLabelMime(%j) = %s", (mime, image) => expect(isImageLabelMime(mime)).toBe(image));

  it.each([
    ["^XA^FDx^FS^XZ", true],
    ["~DGR:LOGO", true],
    ["XlhBXlha", false],
  ])("looksLikeRawZpl(%j) = %s", (text, raw) => expect(looksLikeRawZpl(text)).toBe(raw));

  it.each([
    ["otto", true],
    [" OTTO ", true],
    ["ottoversand", false],
    [null, false],
  ])("isOttoShop(%j) = %s", (shopType, otto) => expect(isOttoShop(shopType)).toBe(otto));
});

describe("DHL 4 × 6 geometry", () => {
  it.each([
    ["sets shift and width right after ^XA", "^XA^FO63,900^BCN^FD123^FS^XZ", "^XA^LS-16^PW784^FO63,900^BCN^FD123^FS^XZ"],
    [
      "removes DHL's own width, home and shift with their blanks",
      "^XA\n^PW824 \n^LH0,0\n^LS0\n^FO0,0^GB824,1200,4^FS^XZ",
      "^XA^LS-16^PW784\n^FO0,0^GB824,1200,4^FS^XZ",
    ],
    ["removes a second ^PW further in", "^XA^FDa^FS^PW824^FDb^FS^XZ", "^XA^LS-16^PW784^FDa^FS^FDb^FS^XZ"],
    ["reads lower-case commands", "^xa^pw824^fo1,1^xz", "^xa^LS-16^PW784^fo1,1^xz"],
    ["only the first label gets the setup", "^XA^FD1^XZ^XA^PW824^FD2^XZ", "^XA^LS-16^PW784^FD1^XZ^XA^FD2^XZ"],
    ["leaves text without ^XA alone", "^FDno label^FS ^PW824", "^FDno label^FS ^PW824"],
  ])("%s", (_case, zpl, expected) => expect(withDhl4x6Geometry(zpl)).toBe(expected));

  it("writes a left margin when one is configured and no shift when it is 0", () => {
    expect(withDhl4x6Geometry("^XA^XZ", { leftMarginDots: 8, shiftDots: 0, printWidthDots: 800 })).toBe("^XA^LH8,0^PW800^XZ");
  });
});
