// A small but real PDF document: one page of the given size with lines of text in Helvetica,
// with a correct cross-reference table, so viewers, printers and cropping tools accept it.
// Labels, delivery notes and other simulated documents are made with it.

export interface PdfPage {
  widthMm: number;
  heightMm: number;
  lines: readonly string[];
  /** Points; default 10. */
  fontSize?: number;
}

const POINTS_PER_MM = 72 / 25.4;
const MARGIN_PT = 20;

/** WinAnsi covers Latin-1 (umlauts, ß); anything beyond it becomes "?". */
function pdfString(text: string): string {
  let out = "";
  for (const char of text) {
    const code = char.codePointAt(0) ?? 63;
    const byte = code <= 0xff && code >= 0x20 ? code : 63;
    const glyph = String.fromCharCode(byte);
    out += glyph === "(" || glyph === ")" || glyph === "\\" ? `\\${glyph}` : glyph;
  }
  return `(${out})`;
}

function contentStream(page: PdfPage, heightPt: number): string {
  const size = page.fontSize ?? 10;
  const leading = Math.round(size * 1.3 * 100) / 100;
  const top = Math.round((heightPt - MARGIN_PT - size) * 100) / 100;
  const shown = page.lines.map((line, i) => `${i === 0 ? "" : "T* "}${pdfString(line)} Tj`).join("\n");
  return `BT\n/F1 ${size} Tf\n${leading} TL\n${MARGIN_PT} ${top} Td\n${shown}\nET\n`;
}

export function makePdf(page: PdfPage): Buffer {
  const widthPt = Math.round(page.widthMm * POINTS_PER_MM * 100) / 100;
  const heightPt = Math.round(page.heightMm * POINTS_PER_MM * 100) / 100;
  const content = Buffer.from(contentStream(page, heightPt), "latin1");
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${widthPt} ${heightPt}] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    `<< /Length ${content.length} >>\nstream\n${content.toString("latin1")}endstream`,
  ];
  let body = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  const offsets: number[] = [];
  objects.forEach((object, i) => {
    offsets.push(Buffer.byteLength(body, "latin1"));
    body += `${i + 1} 0 obj\n${object}\nendobj\n`;
  });
  const xrefAt = Buffer.byteLength(body, "latin1");
  const entries = offsets.map((offset) => `${String(offset).padStart(10, "0")} 00000 n \n`).join("");
  body += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n${entries}`;
  body += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xrefAt}\n%%EOF\n`;
  return Buffer.from(body, "latin1");
}
