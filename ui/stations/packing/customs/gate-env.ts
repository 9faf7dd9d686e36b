// What the customs gate works with: the server, toasts, the invoice printer and the keys of its
// bookings. The station's own set prints through the slip profile of the desktop host, else in
// the print dialog; tests hand in their own.
import { api as appApi, type Api } from "../../../core/api/api.js";
import { toast, type ToastOptions } from "../../../core/kit/index.js";
import { uuid } from "../../../core/uuid.js";
import { getStationProfile } from "../../../devices/printing/print-profile-store.js";
import { HOST_PRINT_PORTS } from "../../../devices/printing/role-printing.js";
import { buildPdfPrintSettings } from "../../../devices/printing/logic/print-settings.js";
import { showPdfModal } from "../label-output/index.js";

export interface InvoicePrinter {
  /** The desktop host's printer of the "slip" profile, printing one copy per call; null without one. */
  slip(): { name: string; print(pdfBase64: string): Promise<void> } | null;
  /** The invoice in the print-dialog view; the packer prints from there. */
  showPdf(title: string, pdfBase64: string): void;
}

export interface CustomsGateEnv {
  api: Api;
  /** The order is still the one on screen; otherwise the dialog names it. */
  isActive(): boolean;
  toast(text: string, options: ToastOptions): void;
  printer: InvoicePrinter;
  newKey(): string;
}

export const STATION_INVOICE_PRINTER: InvoicePrinter = {
  slip() {
    const profile = getStationProfile("slip");
    if (!HOST_PRINT_PORTS.insideHost || !profile.printer) return null;
    const settings = buildPdfPrintSettings(profile);
    return { name: profile.printer, print: (pdf) => HOST_PRINT_PORTS.printPdfSilent(profile.printer, pdf, settings) };
  },
  showPdf: (title, pdf) => showPdfModal({ kind: "Handelsrechnung", title, base64: pdf, mime: "application/pdf" }),
};

export function stationGateEnv(isActive: () => boolean, api: CustomsGateEnv["api"] = appApi): CustomsGateEnv {
  return { api, isActive, toast: (text, options) => void toast(text, options), printer: STATION_INVOICE_PRINTER, newKey: uuid };
}
