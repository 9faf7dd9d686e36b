// Which way a document takes to paper. "raw": the ZPL to the printer unchanged; "file": the PDF
// printed silently; "browser": the document is shown with the operating system's print dialog.
// The transport follows the data form: ZPL is never sent as a file and a PDF never raw.
import type { Choice, PrintProfile } from "./print-profiles.js";

export type PrintRoute = "raw" | "file" | "browser";

export function routeForProfile(insideHost: boolean, profile: Pick<PrintProfile, "printer" | "format">, hasZpl: boolean, hasPdf: boolean): PrintRoute {
  if (!insideHost || !profile.printer) return "browser";
  if (profile.format === "zpl" && hasZpl) return "raw";
  if (hasPdf) return "file";
  if (hasZpl) return "raw";
  return "browser";
}

/** The route of a carrier label by the carrier's label format ("zpl2" is raw ZPL). */
export function choosePrintRoute(insideHost: boolean, printer: string, carrierFormat: string): PrintRoute {
  if (!insideHost || !printer) return "browser";
  return carrierFormat === "zpl2" ? "raw" : "file";
}

/** The sizes a format can print: a label printer cannot print A4. */
export function sizesForFormat<T extends Choice<string>>(format: string, sizes: readonly T[]): T[] {
  return format === "zpl" ? sizes.filter((size) => size.id !== "a4") : [...sizes];
}

/** The size if it fits the format, else the first size that does, else the size unchanged. */
export function sizeForFormat<T extends Choice<string>>(format: string, size: string, sizes: readonly T[]): string {
  const fitting = sizesForFormat(format, sizes);
  if (fitting.some((candidate) => candidate.id === size)) return size;
  return fitting[0]?.id ?? size;
}
