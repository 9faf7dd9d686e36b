// The label to paper by the station's print profiles: raw ZPL to the label printer, a PDF silently
// to its printer, else the print dialog; then the return label, if the carrier sent one. Printing
// never undoes a shipment: a failed print leaves the label stored and reprintable.
import { errorToast, toast } from "../../../core/kit/index.js";
import type { PrintProfile, PrintRole } from "../../../devices/printing/logic/print-profiles.js";
import { routeForProfile } from "../../../devices/printing/logic/print-routing.js";
import type { PdfPrintOverrides } from "../../../devices/printing/logic/print-settings.js";
import { getStationProfile } from "../../../devices/printing/print-profile-store.js";
import { HOST_PRINT_PORTS, printLabelDocument, printReturnDocument, type PrintPorts } from "../../../devices/printing/role-printing.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import { isImageLabelMime, sniffLabelMime } from "../carriers/logic/label-format.js";
import { showLabel, type ShowLabelOptions } from "./pdf-modal.js";

export const RAW_SENT_TEXT = "ZPL an Etikettendrucker gesendet";
export const PDF_SENT_TEXT = "Label an Drucker gesendet";
export const IMAGE_LABEL_TEXT = "Label liegt als Bild vor (keine PDF-Umwandlung) — über den Dialog drucken.";
export const NO_RETURN_PRINTER_TEXT =
  "Retourenlabel vorhanden — kein Retouren-Drucker konfiguriert, es wird NICHT gedruckt (Einstellungen → Drucker → Retoure).";
const NO_RETURN_PRINTER_MS = 9000;

export interface DispatchOptions {
  automatic: boolean;
  /** default true */
  includeReturnLabel?: boolean;
  /** one-off print adjustment */
  overrides?: PdfPrintOverrides;
  shipment: Shipment;
  /** Visible effects (toasts, dialogs) only while this holds; the shipment prints regardless. Default: always. */
  isActive?: () => boolean;
}

/** What printing uses; tests hand in their own. */
export interface OutputDeps {
  ports: PrintPorts;
  profile(role: PrintRole): PrintProfile;
  showLabel(shipment: Shipment, options: ShowLabelOptions): void;
}

export const STATION_OUTPUT: OutputDeps = { ports: HOST_PRINT_PORTS, profile: getStationProfile, showLabel };

const always = () => true;

function nonBlank(value: string | null | undefined): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

function copiesSuffix(copies: number): string {
  return copies > 1 ? ` (${copies}×)` : "";
}

/** Prints the shipping label (and the return label after it); true when the label was really printed. */
export async function dispatchPrint(options: DispatchOptions, deps: OutputDeps = STATION_OUTPUT): Promise<boolean> {
  const { shipment, automatic, includeReturnLabel = true, overrides = {}, isActive = always } = options;
  if (!shipment) return false;
  const printed = await printShippingLabel(shipment, automatic, overrides, isActive, deps);
  if (includeReturnLabel) {
    try {
      await printReturnLabel(shipment, { isActive }, deps);
    } catch (error) {
      if (isActive()) errorToast(error, "Retourenlabel");
    }
  }
  return printed;
}

async function printShippingLabel(
  shipment: Shipment,
  automatic: boolean,
  overrides: PdfPrintOverrides,
  isActive: () => boolean,
  deps: OutputDeps,
): Promise<boolean> {
  const visibly = (effect: () => void) => {
    if (isActive()) effect();
  };
  const showDialog = () => visibly(() => deps.showLabel(shipment, { automatic, isActive }));
  const profile = deps.profile("label");
  const zpl = nonBlank(shipment.zpl);
  const label = nonBlank(shipment.labelBase64);
  const route = routeForProfile(deps.ports.insideHost, profile, zpl !== null, label !== null);
  if (route === "browser") {
    showDialog();
    return false;
  }
  // An image whose conversion to a PDF page failed cannot go to the silent PDF print.
  if (route === "file" && isImageLabelMime(sniffLabelMime(label))) {
    visibly(() => toast(IMAGE_LABEL_TEXT, { type: "warn" }));
    showDialog();
    return false;
  }
  try {
    const result = await printLabelDocument(profile, { zplBase64: zpl, pdfBase64: label }, overrides, deps.ports);
    if (result.outcome === "printed") {
      visibly(() => toast(`${result.route === "raw" ? RAW_SENT_TEXT : PDF_SENT_TEXT}${copiesSuffix(result.copies)}`));
      return true;
    }
    if (result.outcome === "dialog" && result.failure) visibly(() => errorToast(result.failure, "Druck"));
    showDialog();
    return false;
  } catch (error) {
    visibly(() => errorToast(error, "Druck"));
    return false;
  }
}

/**
 * The return label: only on the return printer inside the host, never in a dialog (an Otto return
 * label, which the customer receives by e-mail, must not land on screen and paper).
 */
export async function printReturnLabel(
  shipment: Shipment,
  { isActive = always }: { isActive?: () => boolean } = {},
  deps: OutputDeps = STATION_OUTPUT,
): Promise<void> {
  const returnLabel = nonBlank(shipment.returnLabelBase64);
  if (!returnLabel) return;
  try {
    const result = await printReturnDocument(deps.profile("return"), returnLabel, deps.ports);
    if (!isActive()) return;
    if (result.outcome === "printed") toast(`Retourenlabel gedruckt${shipment.returnTracking ? ` (Tracking ${shipment.returnTracking})` : ""}`);
    else toast(NO_RETURN_PRINTER_TEXT, { type: "warn", title: "Retoure", timeout: NO_RETURN_PRINTER_MS });
  } catch (error) {
    if (isActive()) errorToast(error, "Retourenlabel-Druck");
  }
}
