// How each document role is printed from its profile. Copies are made by submitting the same job
// N times, one after the other. What to tell the packer (toasts, the print dialog) is the caller's.
import { asError } from "../../core/error-text.js";
import { isDesktopHost, printPdfSilent, printRaw } from "./print.js";
import type { PrintProfile } from "./logic/print-profiles.js";
import { routeForProfile } from "./logic/print-routing.js";
import { buildPdfPrintSettings, type PdfPrintOverrides, type PdfPrintSettings } from "./logic/print-settings.js";

/** The print service as the rules use it; tests hand in their own. */
export interface PrintPorts {
  readonly insideHost: boolean;
  printRaw(printer: string, dataBase64: string): Promise<void>;
  printPdfSilent(printer: string, dataBase64: string, settings: PdfPrintSettings): Promise<void>;
}

export const HOST_PRINT_PORTS: PrintPorts = {
  get insideHost() {
    return isDesktopHost();
  },
  printRaw,
  printPdfSilent,
};

export type RolePrintResult =
  /** Sent to the profile's printer `copies` times. */
  | { outcome: "printed"; route: "raw" | "file"; copies: number }
  /** Show the document with the print dialog; `failure` is the silent print that failed first. */
  | { outcome: "dialog"; failure?: Error }
  /** Not printed and not shown (a return label without a return printer): warn the packer. */
  | { outcome: "not-printed" };

export interface LabelDocument {
  /** Base64 of the ZPL, when the carrier delivered ZPL. */
  zplBase64?: string | null;
  /** Base64 of the PDF, when there is one. */
  pdfBase64?: string | null;
}

/**
 * The shipping label: by `routeForProfile`. A raw print that fails rejects; a silent PDF print
 * that fails falls back to the dialog.
 */
export async function printLabelDocument(
  profile: PrintProfile,
  document: LabelDocument,
  overrides: PdfPrintOverrides = {},
  ports: PrintPorts = HOST_PRINT_PORTS,
): Promise<RolePrintResult> {
  const { zplBase64, pdfBase64 } = document;
  const route = routeForProfile(ports.insideHost, profile, Boolean(zplBase64), Boolean(pdfBase64));
  if (route === "raw") {
    const copies = await submitCopies(profile.copies, () => ports.printRaw(profile.printer, zplBase64!));
    return { outcome: "printed", route, copies };
  }
  if (route === "file") return printPdfOrDialog(profile, pdfBase64!, overrides, ports);
  return { outcome: "dialog" };
}

/**
 * The return label: only on a return printer inside the host, never through a dialog (it would
 * put a label meant for the customer on screen and paper). A failed print rejects.
 */
export async function printReturnDocument(profile: PrintProfile, pdfBase64: string, ports: PrintPorts = HOST_PRINT_PORTS): Promise<RolePrintResult> {
  if (!ports.insideHost || !profile.printer) return { outcome: "not-printed" };
  const settings = buildPdfPrintSettings(profile);
  const copies = await submitCopies(profile.copies, () => ports.printPdfSilent(profile.printer, pdfBase64, settings));
  return { outcome: "printed", route: "file", copies };
}

/** The delivery note: silently on its printer inside the host; without one, or when that fails, the dialog. */
export async function printSlipDocument(profile: PrintProfile, pdfBase64: string, ports: PrintPorts = HOST_PRINT_PORTS): Promise<RolePrintResult> {
  if (!ports.insideHost || !profile.printer) return { outcome: "dialog" };
  return printPdfOrDialog(profile, pdfBase64, {}, ports);
}

/** Runs the job `copies` times (at least once), each awaited before the next; returns how many ran. */
export async function submitCopies(copies: number, job: () => Promise<void>): Promise<number> {
  const count = Math.max(1, Math.floor(copies) || 1);
  for (let copy = 0; copy < count; copy++) await job();
  return count;
}

async function printPdfOrDialog(profile: PrintProfile, pdfBase64: string, overrides: PdfPrintOverrides, ports: PrintPorts): Promise<RolePrintResult> {
  const settings = buildPdfPrintSettings(profile, overrides);
  try {
    const copies = await submitCopies(profile.copies, () => ports.printPdfSilent(profile.printer, pdfBase64, settings));
    return { outcome: "printed", route: "file", copies };
  } catch (error) {
    return { outcome: "dialog", failure: asError(error) };
  }
}
