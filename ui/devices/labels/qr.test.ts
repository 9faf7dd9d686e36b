import { describe, expect, it } from "vitest";
import { qrMatrix, qrSvg } from "./qr.js";

describe("qrMatrix", () => {
  it.each([
    ["A-01-03", 21], // version 1 holds 14 bytes at level M
    ["ABCDEFGHIJKLMN", 21],
    ["ABCDEFGHIJKLMNO", 25],
    ["X".repeat(40), 29],
  ])("encodes %j in the smallest version: %d modules", (text, modules) => {
    const matrix = qrMatrix(text);
    expect(matrix).toHaveLength(modules);
    expect(matrix.every((row) => row.length === modules)).toBe(true);
  });

  it("has the three finder patterns", () => {
    const matrix = qrMatrix("LU000123");
    const n = matrix.length;
    for (const [top, left] of [
      [0, 0],
      [0, n - 7],
      [n - 7, 0],
    ]) {
      const ring = [0, 1, 2, 3, 4, 5, 6].flatMap((i) => [matrix[top][left + i], matrix[top + 6][left + i], matrix[top + i][left], matrix[top + i][left + 6]]);
      expect(ring.every(Boolean)).toBe(true);
      expect(matrix[top + 1][left + 1]).toBe(false);
      expect(matrix[top + 3][left + 3]).toBe(true);
    }
  });

  it("takes one byte per character, its code modulo 256", () => {
    expect(qrMatrix("\u0141-01")).toEqual(qrMatrix("A-01"));
    expect(qrMatrix("\u0141-01")).not.toEqual(qrMatrix("B-01"));
  });
});

describe("qrSvg", () => {
  it("draws the modules with a quiet zone of four, square and crisp, at the given size", () => {
    const svg = qrSvg("A-01-03", { size: 110 });
    expect(svg).toMatch(
      /^<svg [^>]*viewBox="0 0 29 29" width="110" height="110" shape-rendering="crispEdges" role="img" aria-label="QR-Code zum Foto-Upload">/,
    );
    expect(svg).toContain('<rect width="29" height="29" fill="#fff"/>');
    // The top-left finder pattern starts at the quiet zone's edge as one run of seven.
    expect(svg).toContain('<path d="M4 4h7v1h-7z');
  });

  it("is 260 wide by default", () => {
    expect(qrSvg("https://wms.example/upload/abc")).toContain('width="260" height="260"');
  });
});
