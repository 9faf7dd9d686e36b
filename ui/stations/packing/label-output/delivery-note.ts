// "⎙ Lieferschein" after a label: the server's packing slip for the order (ordered quantities,
// also for a fully shipped order), silently on the slip printer, else in the print dialog.
import { api } from "../../../core/api/api.js";
import { errorToast, toast } from "../../../core/kit/index.js";
import { getSavedWarehouseId, loadWarehouses, type Warehouse } from "../../../core/warehouses/index.js";
import { printSlipDocument } from "../../../devices/printing/role-printing.js";
import type { OrderRecord } from "../logic/order-record.js";
import { STATION_OUTPUT, type OutputDeps } from "./dispatch.js";
import { deliveryNoteTitle, resolveDeliveryNoteWarehouseId } from "./logic/delivery-note.js";
import { showPdfModal, type PdfModalOptions } from "./pdf-modal.js";

export const NO_ORDER_TEXT = "Kein Auftrag gewählt.";
export const NO_WAREHOUSE_TEXT = "Kein Lager gewählt — Lieferschein braucht ein Lager.";
export const EMPTY_PDF_TEXT = "Lieferschein-PDF leer.";

export interface DeliveryNoteDeps extends Pick<OutputDeps, "ports" | "profile"> {
  requestPdf(warehouseId: string, orderId: string): Promise<string>;
  storedWarehouseId(): string;
  loadWarehouses(): Promise<Warehouse[]>;
  showPdfModal(options: PdfModalOptions): void;
}

export const STATION_DELIVERY_NOTES: DeliveryNoteDeps = {
  ports: STATION_OUTPUT.ports,
  profile: STATION_OUTPUT.profile,
  requestPdf: (warehouseId, orderId) => api.deliveryNotePdf(warehouseId, [orderId], { includeShipped: true }),
  storedWarehouseId: () => getSavedWarehouseId(),
  loadWarehouses: () => loadWarehouses(),
  showPdfModal,
};

/**
 * The warehouse of the note. With a stored warehouse the list only confirms it, so a list that
 * cannot be loaded leaves the stored one; without one the list is all there is.
 */
async function deliveryNoteWarehouse(stationId: string | null, deps: DeliveryNoteDeps): Promise<string | null> {
  if (stationId) return stationId;
  const storedId = deps.storedWarehouseId() || null;
  const list = storedId ? await deps.loadWarehouses().catch(() => null) : await deps.loadWarehouses();
  return resolveDeliveryNoteWarehouseId(null, storedId, list);
}

export async function printDeliveryNote(
  { order, warehouseId }: { order: OrderRecord | null; warehouseId: string | null },
  deps: DeliveryNoteDeps = STATION_DELIVERY_NOTES,
): Promise<void> {
  if (!order) {
    toast(NO_ORDER_TEXT, { type: "warn" });
    return;
  }
  let pdf: string;
  try {
    const resolved = await deliveryNoteWarehouse(warehouseId, deps);
    if (!resolved) {
      toast(NO_WAREHOUSE_TEXT, { type: "warn" });
      return;
    }
    pdf = await deps.requestPdf(resolved, String(order.id));
  } catch (error) {
    errorToast(error, "Lieferschein");
    return;
  }
  if (!pdf) {
    toast(EMPTY_PDF_TEXT, { type: "warn" });
    return;
  }
  const profile = deps.profile("slip");
  const result = await printSlipDocument(profile, pdf, deps.ports);
  if (result.outcome === "printed") {
    toast(`Lieferschein an „${profile.printer}“ gesendet.`);
    return;
  }
  if (result.outcome === "dialog" && result.failure) errorToast(result.failure, "Lieferschein-Druck");
  deps.showPdfModal({ kind: "Lieferschein", title: deliveryNoteTitle(order), base64: pdf, mime: "application/pdf" });
}
