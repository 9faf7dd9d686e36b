import { describe, expect, it } from "vitest";
import { boxSideLabelsZpl, labelCodeProblem, locationLabelZpl } from "./location-labels.js";

describe("labelCodeProblem", () => {
  it.each([
    ["", "Bitte den Code angeben."],
    ["   ", "Bitte den Code angeben."],
    ["A".repeat(41), "Der Code ist zu lang (höchstens 40 Zeichen)."],
    ["Ä" + "A".repeat(40), "Der Code ist zu lang (höchstens 40 Zeichen)."],
    ["A-01^FS", "Die Zeichen ^ und ~ sind im Code nicht erlaubt."],
    ["~JA", "Die Zeichen ^ und ~ sind im Code nicht erlaubt."],
    ["Fach-Größe", "Nur Buchstaben, Ziffern und einfache Satzzeichen (keine Umlaute)."],
    ["A-01\t03", "Nur Buchstaben, Ziffern und einfache Satzzeichen (keine Umlaute)."],
    ["  A-01-03 ", ""],
    ["A".repeat(40), ""],
    ["P-12 / Gang 3 (links)", ""],
  ])("%j → %j", (code, problem) => {
    expect(labelCodeProblem(code)).toBe(problem);
  });
});

describe("locationLabelZpl", () => {
  it("draws a bin label on 100x70: title, QR code and the code at the bottom", () => {
    expect(locationLabelZpl({ kind: "bin", code: " A-01-03 " }).split("\n")).toEqual([
      "^XA",
      "^CI28",
      "^PW800",
      "^LL560",
      "^FO40,30^A0N,40,40^FDRegalplatz^FS",
      "^FO40,90^BQN,2,8^FDMA,A-01-03^FS",
      "^FO40,430^A0N,90,90^FDA-01-03^FS",
      "^PQ1",
      "^XZ",
    ]);
  });

  it("turns every field of a box label on 4x6 and puts the note below the title", () => {
    expect(locationLabelZpl({ kind: "box", code: "LU000123", size: "4x6", copies: 2, note: " Seite 1/4 " }).split("\n")).toEqual([
      "^XA",
      "^CI28",
      "^PW812",
      "^LL1218",
      "^FWR",
      "^FO720,60^A0R,48,48^FDBox - Ladeeinheit^FS",
      "^FO720,898^A0R,44,44^FDSeite 1/4^FS",
      "^FO420,60^A0R,160,160^FDLU000123^FS",
      "^FO60,60^BQN,2,10^FDMA,LU000123^FS",
      "^PQ2",
      "^XZ",
    ]);
  });

  it("puts the note top right and the larger QR code on a 4x6 pallet label", () => {
    const lines = locationLabelZpl({ kind: "pallet", code: "P-12", size: "4x6", note: "^Gang~ 3" }).split("\n");
    expect(lines.slice(2, 8)).toEqual([
      "^PW812",
      "^LL1218",
      "^FO40,30^A0N,40,40^FDPalettenplatz^FS",
      "^FO552,30^A0N,40,40^FDGang 3^FS",
      "^FO40,90^BQN,2,10^FDMA,P-12^FS",
      "^FO40,1088^A0N,90,90^FDP-12^FS",
    ]);
  });

  it.each([
    ["a 15-character code", "bin", "100x70", "^FO40,460^A0N,60,60^FDABCDEFGHIJKLMNO^FS"],
    ["a 15-character code on a turned box label", "box", "4x6", "^FO420,60^A0R,110,110^FDABCDEFGHIJKLMNO^FS"],
  ])("uses the smaller font for %s", (_case, kind, size, line) => {
    expect(locationLabelZpl({ kind, code: "ABCDEFGHIJKLMNO", size }).split("\n")).toContain(line);
  });

  it.each([["a4"], ["A4"], ["x"]])("renders size %s as 100x70", (size) => {
    expect(locationLabelZpl({ kind: "box", code: "LU1", size })).toContain("^PW800\n^LL560\n^FO40,30^A0N,40,40^FDBox - Ladeeinheit^FS");
  });

  it("titles an unknown kind as a bin", () => {
    expect(locationLabelZpl({ kind: "shelf", code: "A-1" })).toContain("^FDRegalplatz^FS");
  });

  it.each([
    ["0", 1],
    ["abc", 1],
    ["", 1],
    [null, 1],
    [-4, 1],
    [150, 99],
    [2.7, 2],
    ["2.7", 2],
    [99, 99],
  ])("prints copies %j as ^PQ%d", (copies, quantity) => {
    expect(locationLabelZpl({ kind: "bin", code: "A-1", copies }).split("\n")).toContain(`^PQ${quantity}`);
  });
});

describe("boxSideLabelsZpl", () => {
  it("makes one job of four box labels, Seite 1/4 to 4/4, one copy each", () => {
    const job = boxSideLabelsZpl({ code: "LU000123" });
    const labels = job.split("^XZ\n").map((label, index, all) => (index < all.length - 1 ? `${label}^XZ` : label));
    expect(labels).toEqual([1, 2, 3, 4].map((side) => locationLabelZpl({ kind: "box", code: "LU000123", size: "4x6", copies: 1, note: `Seite ${side}/4` })));
    expect(job.match(/\^PQ1\n/g)).toHaveLength(4);
    expect(boxSideLabelsZpl({ code: "LU1", size: "100x70" })).toContain("^PW800");
  });
});
