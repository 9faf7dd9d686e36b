// Reads back the structure of the small PDFs the station writes, to check offsets and lengths.
import { expect } from "vitest";

const latin1 = new TextDecoder("latin1");

export interface PdfLayout {
  text: string;
  /** Object number → its text from "N 0 obj" to "endobj". */
  objects: Map<number, string>;
  /** Object number → its stream bytes as Latin-1 text. */
  streams: Map<number, string>;
}

/** Checks the cross-reference table and every stream length, and returns the objects. */
export function readPdf(bytes: Uint8Array): PdfLayout {
  const text = latin1.decode(bytes);
  expect(text.startsWith("%PDF-1.4\n\n")).toBe(true);
  expect(text.endsWith("%%EOF\n")).toBe(true);
  const startxref = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(text)![1]);
  expect(text.slice(startxref, startxref + 5)).toBe("xref\n");
  const [, count] = /^xref\n0 (\d+)\n/.exec(text.slice(startxref))!;
  const entries = text
    .slice(startxref)
    .split("\n")
    .slice(2, 2 + Number(count));
  expect(entries[0]).toBe("0000000000 65535 f ");

  const objects = new Map<number, string>();
  const streams = new Map<number, string>();
  entries.slice(1).forEach((entry, index) => {
    expect(entry).toMatch(/^\d{10} 00000 n $/);
    const number = index + 1;
    const offset = Number(entry.slice(0, 10));
    expect(text.slice(offset).startsWith(`${number} 0 obj\n`)).toBe(true);
    const body = text.slice(offset, text.indexOf("endobj\n", offset) + 7);
    objects.set(number, body);
    const length = /\/Length (\d+) >>\nstream\n/.exec(body);
    if (length) {
      const start = body.indexOf("stream\n") + 7;
      const data = body.slice(start, start + Number(length[1]));
      expect(body.slice(start + data.length)).toBe("\nendstream\nendobj\n");
      streams.set(number, data);
    }
  });
  expect(text).toContain(`trailer\n<< /Size ${count} /Root 1 0 R >>\n`);
  return { text, objects, streams };
}
