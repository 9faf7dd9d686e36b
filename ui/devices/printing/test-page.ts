// The test page of a print profile: a short ZPL label for label printers, else a minimal PDF.
// Needs no server.
import { bytesToBase64 } from "../../core/base64.js";
import { pdfStream, writePdf } from "../labels/pdf-writer.js";

export const TEST_PAGE_ZPL = "^XA^CF0,40^FO40,40^FDQuarlon Test^FS^FO40,100^FDPacktisch^FS^XZ";

/** One page of 200 × 100 points with the words Test Page in Helvetica 18 pt, in Base64. */
export function testPagePdfBase64(): string {
  return bytesToBase64(
    writePdf([
      ["<< /Type /Catalog /Pages 2 0 R >>\n"],
      ["<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n"],
      ["<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>\n"],
      pdfStream("", "BT\n/F1 18 Tf\n40 44 Td\n(Test Page) Tj\nET\n"),
      ["<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\n"],
    ]),
  );
}
