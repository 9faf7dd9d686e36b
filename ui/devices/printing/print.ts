// The station's print module: the host's print commands, without any dialog. Outside the desktop
// host (browser mode) there are no printers and nothing prints directly.
import { bytesToBase64 } from "../../core/base64.js";
import { asError } from "../../core/error-text.js";
import { hostBridge, isDesktopHost } from "../../core/host.js";
import { buildPdfPrintSettings, type PdfPrintOverrides, type PrinterInfo } from "./logic/print-settings.js";

export { isDesktopHost };

export const DIRECT_PRINT_UNAVAILABLE = "Direkt-Druck nur in der Desktop-App verfügbar.";

/**
 * The printers of the operating system; fails when the host cannot list them. Entries without a
 * destination name are left out, since nothing could be printed on them.
 */
export async function requestPrinters(): Promise<PrinterInfo[]> {
  const bridge = hostBridge();
  if (!bridge) return [];
  let answer: unknown;
  try {
    answer = await bridge.invoke("list_printers");
  } catch (error) {
    throw asError(error);
  }
  if (!Array.isArray(answer)) return [];
  return answer.filter(isPrinterEntry).map((entry) => ({
    name: entry.name,
    is_default: entry.is_default === true,
    state: typeof entry.state === "string" ? entry.state : "UNKNOWN",
  }));
}

/** The printers of the operating system; an empty list outside the host or on any failure. */
export async function listPrinters(): Promise<PrinterInfo[]> {
  try {
    return await requestPrinters();
  } catch {
    return [];
  }
}

/** Sends raw printer data (ZPL) unchanged to a printer. */
export async function printRaw(printer: string, dataBase64: string): Promise<void> {
  await invokePrint("print_raw", { printer, dataBase64 });
}

/** Prints a PDF silently; `settings` are completed with the defaults. */
export async function printPdfSilent(printer: string, dataBase64: string, settings?: PdfPrintOverrides | null): Promise<void> {
  await invokePrint("print_pdf_silent", { printer, dataBase64, settings: buildPdfPrintSettings({}, settings) });
}

/** ZPL text as the raw print command takes it: its UTF-8 bytes in Base64 (labels select UTF-8 with ^CI28). */
export function zplToBase64(zpl: string): string {
  return bytesToBase64(new TextEncoder().encode(zpl));
}

async function invokePrint(command: string, args: Record<string, unknown>): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(DIRECT_PRINT_UNAVAILABLE);
  try {
    await bridge.invoke(command, args);
  } catch (error) {
    throw asError(error);
  }
}

function isPrinterEntry(entry: unknown): entry is { name: string; is_default?: unknown; state?: unknown } {
  return typeof entry === "object" && entry !== null && typeof (entry as { name?: unknown }).name === "string" && (entry as { name: string }).name !== "";
}
