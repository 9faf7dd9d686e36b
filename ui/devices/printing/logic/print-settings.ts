// What the printing service knows about printers and PDF jobs, and how a PDF job's settings are
// put together from a print profile and one-off corrections.

/** One printer as the host lists it. */
export interface PrinterInfo {
  /** The print-system destination name; passed back unchanged as `printer`. */
  name: string;
  is_default: boolean;
  /** "READY", "OFFLINE", "PAUSED", "PRINTING" or "UNKNOWN". */
  state: string;
}

export type PdfSize = "4x6" | "100x70" | "a4";
export type PdfScaling = "fit" | "fill";
export type PdfOrientation = "auto" | "0" | "90" | "180" | "270";

/** Per-job settings of a silent PDF print. */
export interface PdfPrintSettings {
  size: PdfSize;
  scaling: PdfScaling;
  orientation: PdfOrientation;
  cropWhitespace: boolean;
}

/** One-off corrections for a single print; never stored. */
export type PdfPrintOverrides = Partial<Record<keyof PdfPrintSettings, unknown>>;

const SIZES: readonly string[] = ["4x6", "100x70", "a4"];
const SCALINGS: readonly string[] = ["fit", "fill"];
const ORIENTATIONS: readonly string[] = ["auto", "0", "90", "180", "270"];

/**
 * Complete settings for one PDF job. The profile contributes only its size; scaling, orientation
 * and cropping come from the overrides or the defaults.
 */
export function buildPdfPrintSettings(profile: { size?: unknown } | null | undefined, overrides: PdfPrintOverrides | null | undefined = {}): PdfPrintSettings {
  const wanted = overrides ?? {};
  return {
    size: oneOf(wanted.size, SIZES) ?? oneOf(profile?.size, SIZES) ?? "4x6",
    scaling: oneOf(wanted.scaling, SCALINGS) ?? "fit",
    orientation: oneOf(wanted.orientation, ORIENTATIONS) ?? "auto",
    cropWhitespace: wanted.cropWhitespace === true,
  } as PdfPrintSettings;
}

function oneOf(value: unknown, allowed: readonly string[]): string | undefined {
  return typeof value === "string" && allowed.includes(value) ? value : undefined;
}
