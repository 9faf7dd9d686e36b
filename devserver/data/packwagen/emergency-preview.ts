// The server's safety check before a pack cart is released in an emergency: what is still picked
// onto it, which orders the wave touched and whether they are closed, what the system still books on
// the cart, and what keeps the release blocked.
import type { DemoOrder } from "../orders/orders.js";
import { hasPickedGoods, type PackCart, type PickTask } from "./packwagen.js";

export interface Blocker {
  code: string;
  message: string;
}

export interface EmergencyPreview {
  canRelease: boolean;
  cart: { id: string; barcode: string; label: string | null; operational_status: string };
  blockers: Blocker[];
  pickedLines: Array<{ sku: string; productTitle: string; variantTitle: string; variantId: string | null; quantityPicked: number }>;
  affectedOrders: Array<{ id: string; orderNumber: string | null; fulfillmentStatus: string; closed: boolean }>;
  pickedQuantity: number;
  digitalContentsQuantity: number;
}

const CLOSED_FULFILMENT = new Set(["SHIPPED", "FULFILLED"]);
const CLOSED_STATUS = new Set(["COMPLETED", "CANCELLED", "REFUNDED"]);

function isClosed(order: DemoOrder): boolean {
  return CLOSED_FULFILMENT.has(order.record.fulfillment_status) || CLOSED_STATUS.has(order.record.status);
}

function blockersOf(cart: PackCart, task: PickTask | undefined): Blocker[] {
  const blockers: Blocker[] = [];
  if (cart.operational_status === "free") blockers.push({ code: "CART_FREE", message: "Der Wagen ist bereits frei." });
  if (!task) blockers.push({ code: "NO_WAVE", message: "Dem Wagen ist keine Welle zugeordnet." });
  else if (task.status !== "cancelled") blockers.push({ code: "WAVE_NOT_CANCELLED", message: `Die Welle ist nicht abgebrochen (Status ${task.status}).` });
  else if (!hasPickedGoods(task)) blockers.push({ code: "NO_PICKED_GOODS", message: "Keine gepickte Ware auf dem Wagen — die normale Freigabe genügt." });
  if (cart.digitalContents > 0) {
    blockers.push({
      code: "DIGITAL_CONTENTS",
      message: `Im System sind noch ${cart.digitalContents} Stk auf dem Wagen gebucht — erst umbuchen.`,
    });
  }
  return blockers;
}

export function emergencyPreview(cart: PackCart, task: PickTask | undefined, orders: readonly DemoOrder[]): EmergencyPreview {
  const pickedLines = (task?.lines ?? [])
    .filter((line) => (line.status === "picked" || line.status === "short") && line.quantityPicked > 0)
    .map(({ sku, productTitle, variantTitle, variantId, quantityPicked }) => ({ sku, productTitle, variantTitle, variantId, quantityPicked }));
  const affectedOrders = (task?.metadata.source_order_ids ?? []).flatMap((id) => {
    const order = orders.find((candidate) => candidate.record.id === id && candidate.tenantId === cart.tenantId);
    return order ? [{ id, orderNumber: order.record.order_number, fulfillmentStatus: order.record.fulfillment_status, closed: isClosed(order) }] : [];
  });
  const blockers = blockersOf(cart, task);
  return {
    canRelease: blockers.length === 0,
    cart: { id: cart.id, barcode: cart.barcode, label: cart.label, operational_status: cart.operational_status },
    blockers,
    pickedLines,
    affectedOrders,
    pickedQuantity: pickedLines.reduce((sum, line) => sum + line.quantityPicked, 0),
    digitalContentsQuantity: cart.digitalContents,
  };
}
