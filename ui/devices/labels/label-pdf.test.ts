import { inflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { base64ToBytes } from "../../core/base64.js";
import { rgbSamples, zlibCompress } from "./image-label.js";
import { assembleImagePdf, labelSizePt, shouldRotateToPage } from "./label-pdf.js";
import { readPdf } from "./pdf.fixture.js";
import { pdfNumber } from "./pdf-writer.js";
import { testPagePdfBase64 } from "../printing/test-page.js";

describe("label page sizes", () => {
  it.each([
    ["4x6", 288, 432],
    ["100x70", 283.4646, 198.4252],
    ["a4", 595.2756, 841.8898],
    ["A4", 288, 432],
    ["", 288, 432],
  ])("%j is %f × %f points", (size, w, h) => {
    const { wPt, hPt } = labelSizePt(size);
    expect(wPt).toBeCloseTo(w, 4);
    expect(hPt).toBeCloseTo(h, 4);
  });

  it.each([
    [283.4645669, "283.465"],
    [198.4251968, "198.425"],
    [841.8897638, "841.89"],
    [288, "288"],
    [0.0005, "0.001"],
    [-0.0001, "0"],
    [12.5, "12.5"],
  ])("writes %f as %s", (value, text) => {
    expect(pdfNumber(value)).toBe(text);
  });
});

describe("shouldRotateToPage", () => {
  it.each([
    [1200, 1800, 288, 432, false],
    [1800, 1200, 288, 432, true],
    [1200, 1800, 283.46, 198.43, true],
    [1800, 1200, 283.46, 198.43, false],
    [1000, 1000, 288, 432, false],
    [1000, 1000, 283.46, 198.43, false],
    [1800, 1200, 300, 300, false],
  ])("picture %d × %d on page %f × %f → %s", (iw, ih, pw, ph, turn) => {
    expect(shouldRotateToPage(iw, ih, pw, ph)).toBe(turn);
  });
});

describe("assembleImagePdf", () => {
  const samples = (width: number, height: number) => new Uint8Array(width * height * 3).fill(255);

  it("fills a 4x6 page with a 1200 × 1800 picture", () => {
    const { objects, streams } = readPdf(assembleImagePdf(288, 432, 1200, 1800, samples(1200, 1800), { filter: null }));
    expect(objects.get(3)).toContain("/MediaBox [0 0 288 432]");
    expect(streams.get(4)).toBe("q\n288 0 0 432 0 0 cm\n/Im0 Do\nQ\n");
    expect(objects.get(5)).toContain("/Width 1200 /Height 1800 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 6480000 >>");
    expect(objects.get(5)).not.toContain("/Filter");
  });

  it("centres a square picture with margins and writes the 100x70 page rounded", () => {
    const page = labelSizePt("100x70");
    const { objects, streams } = readPdf(assembleImagePdf(page.wPt, page.hPt, 10, 10, samples(10, 10)));
    expect(objects.get(3)).toContain("/MediaBox [0 0 283.465 198.425]");
    expect(streams.get(4)).toBe("q\n198.425 0 0 198.425 42.52 0 cm\n/Im0 Do\nQ\n");
  });

  it("marks compressed samples and keeps their exact length", () => {
    const compressed = new Uint8Array([0x78, 0x9c, 1, 2, 3]);
    const { objects, streams } = readPdf(assembleImagePdf(288, 432, 1, 1, compressed, { filter: "FlateDecode" }));
    expect(objects.get(5)).toContain("/BitsPerComponent 8 /Filter /FlateDecode /Length 5 >>");
    expect(streams.get(5)).toBe("\x78\x9c\x01\x02\x03");
  });

  it("keeps page and picture at least one unit and rounds the picture size", () => {
    const { objects } = readPdf(assembleImagePdf(0, -5, 2.6, 0, new Uint8Array(9)));
    expect(objects.get(3)).toContain("/MediaBox [0 0 1 1]");
    expect(objects.get(5)).toContain("/Width 3 /Height 1 ");
  });
});

describe("picture samples", () => {
  it("drops alpha and keeps red, green and blue in order", () => {
    expect([...rgbSamples(new Uint8ClampedArray([1, 2, 3, 0, 250, 251, 252, 255]))]).toEqual([1, 2, 3, 250, 251, 252]);
  });

  it("compresses in the zlib format, which pays off on a label's white", async () => {
    const white = new Uint8Array(1200 * 1800 * 3).fill(255);
    const compressed = (await zlibCompress(white))!;
    expect(compressed[0]).toBe(0x78); // zlib header, not raw deflate
    expect(compressed.length).toBeLessThan(white.length / 100);
    expect(inflateSync(compressed).equals(Buffer.from(white))).toBe(true);
  });
});

it("writes a well-formed 200 × 100 test page", () => {
  const { objects, streams } = readPdf(base64ToBytes(testPagePdfBase64()));
  expect(objects.get(3)).toContain("/MediaBox [0 0 200 100]");
  expect(objects.get(5)).toContain("/BaseFont /Helvetica");
  expect(streams.get(4)).toContain("/F1 18 Tf");
  expect(streams.get(4)).toContain("(Test Page) Tj");
});
