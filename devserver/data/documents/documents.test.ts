import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { crc32, inflateSync } from "node:zlib";
import { afterAll, describe, expect, it } from "vitest";
import { makePdf } from "./pdf.js";
import { makePng } from "./png.js";

const dir = mkdtempSync(join(tmpdir(), "documents-test-"));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

/** Ghostscript reads the file; a damaged cross-reference table would make it complain on stderr. */
function ghostscriptText(pdf: Buffer): { text: string; complaints: string } {
  const file = join(dir, `doc-${Math.random().toString(36).slice(2)}.pdf`);
  writeFileSync(file, pdf);
  const run = spawnSync("gs", ["-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", file], { encoding: "utf8" });
  return { text: run.stdout, complaints: run.stderr };
}

describe("makePdf", () => {
  it("writes a document Ghostscript reads without repair, with every line, umlauts and brackets intact", () => {
    const pdf = makePdf({ widthMm: 103, heightMm: 150, lines: ["Lieferschein #1042", "Größe (M) \\ Farbe: Grün", "Emoji 🐶 wird ?"] });
    expect(pdf.subarray(0, 5).toString("latin1")).toBe("%PDF-");
    expect(pdf.toString("latin1")).toContain("/MediaBox [0 0 291.97 425.2]");
    const { text, complaints } = ghostscriptText(pdf);
    expect(complaints).toBe("");
    expect(text).toContain("Lieferschein #1042");
    expect(text).toContain("Größe (M) \\ Farbe: Grün");
    expect(text).toContain("Emoji ? wird ?");
  });

  it("points startxref at the cross-reference table and each entry at its object", () => {
    const pdf = makePdf({ widthMm: 210, heightMm: 297, lines: ["A4"] }).toString("latin1");
    const xrefAt = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(pdf)?.[1]);
    expect(pdf.slice(xrefAt, xrefAt + 4)).toBe("xref");
    const offsets = [...pdf.slice(xrefAt).matchAll(/^(\d{10}) 00000 n $/gm)].map((m) => Number(m[1]));
    expect(offsets).toHaveLength(5);
    offsets.forEach((offset, i) => expect(pdf.slice(offset, offset + 8)).toBe(`${i + 1} 0 obj\n`));
  });
});

describe("makePng", () => {
  it("writes signature, checksummed chunks and rows that inflate back to the drawn pixels", () => {
    const png = makePng(3, 2, (x, y) => (x + y) * 100);
    expect([...png.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const chunks: Array<{ type: string; data: Buffer }> = [];
    for (let at = 8; at < png.length;) {
      const length = png.readUInt32BE(at);
      const typeAndData = png.subarray(at + 4, at + 8 + length);
      expect(png.readUInt32BE(at + 8 + length)).toBe(crc32(typeAndData));
      chunks.push({ type: typeAndData.subarray(0, 4).toString("ascii"), data: typeAndData.subarray(4) });
      at += 12 + length;
    }
    expect(chunks.map((c) => c.type)).toEqual(["IHDR", "IDAT", "IEND"]);
    expect([chunks[0].data.readUInt32BE(0), chunks[0].data.readUInt32BE(4), chunks[0].data[8], chunks[0].data[9]]).toEqual([3, 2, 8, 0]);
    expect([...inflateSync(chunks[1].data)]).toEqual([0, 0, 100, 200, 0, 100, 200, 255]);
  });

  it("refuses a size that is not whole pixels", () => {
    expect(() => makePng(0, 5, () => 0)).toThrow(RangeError);
  });
});
