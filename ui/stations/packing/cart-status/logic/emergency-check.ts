// The server's safety preview of an emergency release as the dialog reads it, and when the
// release may be sent.
import { isRecord } from "../../../../core/records.js";

export interface EmergencyPreview {
  canRelease: boolean;
  cartBarcode: string | null;
  blockers: Array<{ code: string; message: string }>;
  pickedLines: Array<{ label: string; quantity: number }>;
  affectedOrders: Array<{ label: string; fulfillmentStatus: string; closed: boolean }>;
  pickedQuantity: number;
  digitalContentsQuantity: number;
}

export const REASON_MIN_LENGTH = 3;
export const REASON_MAX_LENGTH = 500;

const text = (value: unknown): string => (typeof value === "string" ? value.trim() : typeof value === "number" ? String(value) : "");
const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : Number(text(value)) || 0);
const records = (value: unknown): Record<string, unknown>[] => (Array.isArray(value) ? value.filter(isRecord) : []);

/** `data` of the server's envelope; a bare answer is taken as it is. */
const payloadOf = (answer: unknown): unknown => (isRecord(answer) && ("data" in answer || "success" in answer) ? answer.data : answer);

/** The preview in `data`; null when the answer carries none. */
export function emergencyPreviewOf(answer: unknown): EmergencyPreview | null {
  const data = payloadOf(answer);
  if (!isRecord(data) || Object.keys(data).length === 0) return null;
  const pickedLines = records(data.pickedLines).map((line) => ({
    label: text(line.sku) || text(line.productTitle) || text(line.variantTitle) || text(line.variantId),
    quantity: count(line.quantityPicked),
  }));
  const affectedOrders = records(data.affectedOrders).map((order) => ({
    label: text(order.orderNumber) || text(order.id).slice(0, 8),
    fulfillmentStatus: text(order.fulfillmentStatus),
    closed: order.closed === true,
  }));
  return {
    canRelease: data.canRelease === true,
    cartBarcode: (isRecord(data.cart) && text(data.cart.barcode)) || null,
    blockers: records(data.blockers).map((blocker) => ({ code: text(blocker.code), message: text(blocker.message) || text(blocker.code) })),
    pickedLines,
    affectedOrders,
    pickedQuantity: count(data.pickedQuantity),
    digitalContentsQuantity: count(data.digitalContentsQuantity),
  };
}

/** The server allows it, the scan is exactly the cart's barcode, the empty tick is set and the reason fits. */
export function emergencyReleaseConfirmationReady(
  preview: Pick<EmergencyPreview, "canRelease" | "cartBarcode"> | null,
  scannedBarcode: string,
  physicalEmptyConfirmed: boolean,
  reason: string,
): boolean {
  if (!preview?.canRelease || !preview.cartBarcode) return false;
  const trimmedReason = reason.trim();
  return (
    scannedBarcode.trim() === preview.cartBarcode &&
    physicalEmptyConfirmed &&
    trimmedReason.length >= REASON_MIN_LENGTH &&
    trimmedReason.length <= REASON_MAX_LENGTH
  );
}

/** The number of orders the release touched: the server's count, else the preview's list. */
export function releasedOrderCount(answer: unknown, preview: Pick<EmergencyPreview, "affectedOrders">): number {
  const data = payloadOf(answer);
  const counted = isRecord(data) ? data.affectedOrderCount : undefined;
  return typeof counted === "number" && Number.isFinite(counted) ? counted : preview.affectedOrders.length;
}
