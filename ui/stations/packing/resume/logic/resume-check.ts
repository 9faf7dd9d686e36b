// Whether a saved order job may still be packed: the order is read again on resume, and every
// closed ship state ends the job, including a label that was booked while its answer was lost in
// a crash (the order then carries a labelled shipment the job did not know).
import { CLOSED_FULFILLMENT_STATUSES, statusText } from "../../logic/order-shippable.js";
import { fieldsOf, readList, type OrderRecord } from "../../logic/order-record.js";
import { firstNonBlank, trimmedText } from "../../logic/order-values.js";
import { orderNumberText } from "../../logic/pack-preflight.js";
import { isLabelPendingFulfillment } from "../../logic/shipped-quantity.js";

const CLOSED_ORDER_STATUSES = new Set(["CANCELLED", "REFUNDED"]);

/** One token per shipment that carries a label or a tracking number (a shipment still waiting for its label is none). */
export function shipmentTokens(order: Pick<OrderRecord, "fulfillments">): string[] {
  return readList(order.fulfillments).flatMap((fulfillment, index) => {
    const fields = fieldsOf(fulfillment);
    if (isLabelPendingFulfillment(fulfillment)) return [];
    const tracking = firstNonBlank(fields.tracking_number, fields.trackingNumber, ...readList(fields.tracking_numbers));
    if (tracking === "" && trimmedText(fields.label_data) === "") return [];
    return [trimmedText(fields.id) || tracking || `#${index}`];
  });
}

/** "versendet" or "abgeschlossen" when the order is closed for packing, else null. */
export function closedOnResume(order: OrderRecord, shipmentsAtSave: readonly string[] | undefined): "versendet" | "abgeschlossen" | null {
  const fulfillment = statusText(order.fulfillment_status);
  if (fulfillment === "SHIPPED" || fulfillment === "FULFILLED") return "versendet";
  if (CLOSED_FULFILLMENT_STATUSES.has(fulfillment) || CLOSED_ORDER_STATUSES.has(statusText(order.status))) return "abgeschlossen";
  const known = new Set(shipmentsAtSave ?? []);
  return shipmentTokens(order).some((token) => !known.has(token)) ? "versendet" : null;
}

export function closedOrderText(order: OrderRecord, state: "versendet" | "abgeschlossen"): string {
  return `Auftrag ${orderNumberText(order)} bereits ${state} — Vorgang verworfen.`;
}
