// What a label answer contains: the document type of base64 label data, raw ZPL text, and the
// DHL 4 × 6 inch print geometry for 203 dpi thermal printers.

export const PDF_MIME = "application/pdf";
export const PNG_MIME = "image/png";
export const JPEG_MIME = "image/jpeg";

const SIGNATURES: ReadonlyArray<[string, string]> = [
  ["JVBERi", PDF_MIME], // %PDF
  ["iVBORw", PNG_MIME], // \x89PNG
  ["/9j/", JPEG_MIME], // FF D8 FF
];

/** The type of base64 label data by its first bytes (a "data:" prefix and leading blanks ignored); PDF when unknown. */
export function sniffLabelMime(base64: string | null | undefined): string {
  let text = base64 ?? "";
  if (text.startsWith("data:") && text.includes(",")) text = text.slice(text.indexOf(",") + 1);
  text = text.trimStart();
  return SIGNATURES.find(([prefix]) => text.startsWith(prefix))?.[1] ?? PDF_MIME;
}

export function isImageLabelMime(mime: string | null | undefined): boolean {
  return mime === PNG_MIME || mime === JPEG_MIME;
}

/** "^" and "~" start ZPL commands and never occur in base64. */
export function looksLikeRawZpl(text: string): boolean {
  return text.includes("^") || text.includes("~");
}

export interface ZplGeometry {
  /** ^LH left margin in dots; only written when > 0. */
  leftMarginDots?: number;
  /** ^LS shift in dots (negative moves content right); only written when not 0. */
  shiftDots?: number;
  /** ^PW print width in dots. */
  printWidthDots?: number;
}

/**
 * A 100 mm label is 800 dots at 8 dots/mm. DHL asks for 824 dots and draws a frame line at x = 0,
 * in the print head's dead zone; 784 dots shifted 16 dots right leave 2 mm on both sides and keep
 * the barcodes whole (only the right frame line and the tail of the weight text are cut).
 */
export const DHL_4X6_GEOMETRY: Required<ZplGeometry> = { leftMarginDots: 0, shiftDots: -16, printWidthDots: 784 };

const GEOMETRY_COMMANDS = [/\^LH\s*-?\d*\s*,\s*-?\d*\s*/gi, /\^LS\s*-?\d+\s*/gi, /\^PW\s*\d+\s*/gi];

/** Replaces the label's own home, shift and width commands by the given geometry right after the first ^XA. */
export function withDhl4x6Geometry(zpl: string, geometry: ZplGeometry = {}): string {
  if (!/\^XA/i.test(zpl)) return zpl;
  const { leftMarginDots, shiftDots, printWidthDots } = { ...DHL_4X6_GEOMETRY, ...geometry };
  const setup = (leftMarginDots > 0 ? `^LH${leftMarginDots},0` : "") + (shiftDots !== 0 ? `^LS${shiftDots}` : "") + `^PW${printWidthDots}`;
  const cleaned = GEOMETRY_COMMANDS.reduce((text, command) => text.replace(command, ""), zpl);
  const at = cleaned.search(/\^XA/i) + 3;
  return cleaned.slice(0, at) + setup + cleaned.slice(at);
}

/** OTTO orders need a return label; the shop type is compared more tolerantly than the server does ("OTTO" counts). */
export function isOttoShop(shopType: unknown): boolean {
  return typeof shopType === "string" && shopType.trim().toLowerCase() === "otto";
}
