// The frame of a small PDF file: header, numbered objects, cross-reference table and trailer.
// Object bodies are ASCII text with binary stream data in between.

export type PdfChunk = string | Uint8Array;

const ascii = new TextEncoder();

/** A PDF number: rounded to three decimals (halves up), shortest form, no trailing zeros. */
export function pdfNumber(value: number): string {
  const rounded = Math.round(value * 1000) / 1000;
  return String(Object.is(rounded, -0) ? 0 : rounded);
}

/** A stream object's body: the dictionary (its other entries first, then /Length), the data. */
export function pdfStream(entries: string, data: PdfChunk): PdfChunk[] {
  const bytes = typeof data === "string" ? ascii.encode(data) : data;
  return [`<< ${entries}/Length ${bytes.length} >>\nstream\n`, bytes, "\nendstream\n"];
}

/** The file; `objects[i]` is the body of object i + 1, object 1 being the catalog. */
export function writePdf(objects: readonly (readonly PdfChunk[])[]): Uint8Array<ArrayBuffer> {
  const parts: Uint8Array[] = [];
  let length = 0;
  const append = (chunk: PdfChunk) => {
    const bytes = typeof chunk === "string" ? ascii.encode(chunk) : chunk;
    parts.push(bytes);
    length += bytes.length;
  };

  append("%PDF-1.4\n\n");
  const offsets: number[] = [];
  objects.forEach((body, index) => {
    offsets.push(length);
    append(`${index + 1} 0 obj\n`);
    body.forEach(append);
    append("endobj\n");
  });
  const xrefOffset = length;
  append(`xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`);
  for (const offset of offsets) append(`${String(offset).padStart(10, "0")} 00000 n \n`);
  append(`trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xrefOffset}\n%%EOF\n`);

  const file = new Uint8Array(length);
  let position = 0;
  for (const part of parts) {
    file.set(part, position);
    position += part.length;
  }
  return file;
}
