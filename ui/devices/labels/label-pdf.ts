// One-page PDFs of image labels: the page has the real label size, the picture is fitted inside,
// keeping its aspect, and centred.
import { pdfNumber, pdfStream, writePdf } from "./pdf-writer.js";

export interface PageSizePt {
  wPt: number;
  hPt: number;
}

const MM = 72 / 25.4;

const PAGE_SIZES_PT: Readonly<Record<string, PageSizePt>> = {
  "4x6": { wPt: 288, hPt: 432 },
  "100x70": { wPt: 100 * MM, hPt: 70 * MM },
  a4: { wPt: 210 * MM, hPt: 297 * MM },
};

/** The page of a label size in PostScript points; an unknown size is 4 × 6 inch. */
export function labelSizePt(size: string): PageSizePt {
  return { ...(Object.hasOwn(PAGE_SIZES_PT, size) ? PAGE_SIZES_PT[size] : PAGE_SIZES_PT["4x6"]) };
}

/** True when picture and page differ in orientation; a square picture is never turned. */
export function shouldRotateToPage(imageWidth: number, imageHeight: number, pageWidth: number, pageHeight: number): boolean {
  const imageLandscape = imageWidth > imageHeight;
  const imagePortrait = imageHeight > imageWidth;
  return (imageLandscape && pageHeight > pageWidth) || (imagePortrait && pageWidth > pageHeight);
}

export interface ImagePdfOptions {
  /** "FlateDecode" when the samples are zlib-compressed. */
  filter?: "FlateDecode" | null;
}

/**
 * A one-page PDF showing 8-bit RGB samples (`imageBytes`, row by row from the top) fitted into
 * the page and centred.
 */
export function assembleImagePdf(
  pageWidthPt: number,
  pageHeightPt: number,
  imageWidthPx: number,
  imageHeightPx: number,
  imageBytes: Uint8Array,
  { filter }: ImagePdfOptions = {},
): Uint8Array<ArrayBuffer> {
  const pw = Math.max(1, pageWidthPt);
  const ph = Math.max(1, pageHeightPt);
  const iw = Math.max(1, Math.round(imageWidthPx));
  const ih = Math.max(1, Math.round(imageHeightPx));
  const scale = Math.min(pw / iw, ph / ih);
  const dw = iw * scale;
  const dh = ih * scale;
  const x = (pw - dw) / 2;
  const y = (ph - dh) / 2;
  const content = `q\n${[dw, 0, 0, dh, x, y].map(pdfNumber).join(" ")} cm\n/Im0 Do\nQ\n`;
  const imageEntries = `/Type /XObject /Subtype /Image /Width ${iw} /Height ${ih} /ColorSpace /DeviceRGB /BitsPerComponent 8 ${filter === "FlateDecode" ? "/Filter /FlateDecode " : ""}`;

  return writePdf([
    ["<< /Type /Catalog /Pages 2 0 R >>\n"],
    ["<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n"],
    [`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${pdfNumber(pw)} ${pdfNumber(ph)}] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>\n`],
    pdfStream("", content),
    pdfStream(imageEntries, imageBytes),
  ]);
}
