// What the recorded shipments say about an order: shipped, partly shipped or open, its tracking
// number, and when it last left the house.
import { CLOSED_FULFILLMENT_STATUSES, statusText } from "./order-shippable.js";
import { type OrderRecord, fieldsOf, isPlainObject, readList } from "./order-record.js";
import { firstNonBlank, parseDateValue, textOf } from "./order-values.js";
import { isLabelPendingFulfillment } from "./shipped-quantity.js";

export type ShipState = "open" | "partial" | "shipped";

function fulfillmentsOf(order: OrderRecord): unknown[] {
  return Array.isArray(order.fulfillments) ? order.fulfillments : [];
}

function hasTrackingNumber(fulfillment: unknown): boolean {
  const fields = fieldsOf(fulfillment);
  return firstNonBlank(fields.tracking_number, ...readList(fields.tracking_numbers)) !== "";
}

/**
 * Shipment state of a detail record. "shipped" is a hard stop (a second label would duplicate the
 * shipment); "partial" makes the packer confirm an additional shipment.
 *
 * A shipment still waiting for its label proves nothing, neither way: it can neither reopen an
 * order the server reports as shipped nor hide a real earlier shipment. On its own it keeps the
 * order open, also when the server already counts it as a partial shipment.
 */
export function orderShipState(order: unknown): ShipState {
  if (!isPlainObject(order)) return "open";
  const record = order as OrderRecord;
  const status = statusText(record.fulfillment_status);
  if (CLOSED_FULFILLMENT_STATUSES.has(status)) return "shipped";
  const fulfillments = fulfillmentsOf(record);
  const labelled = fulfillments.filter((fulfillment) => !isLabelPendingFulfillment(fulfillment));
  if (labelled.some(hasTrackingNumber)) return "partial";
  if (labelled.length < fulfillments.length) return "open";
  return status === "PARTIALLY_SHIPPED" ? "partial" : "open";
}

/** The first tracking number of the order's shipments, or null. */
export function fulfillmentTrackingNumber(order: OrderRecord): string | null {
  const fulfillments = fulfillmentsOf(order).map(fieldsOf);
  const single = firstNonBlank(...fulfillments.map((fields) => fields.tracking_number));
  return single || firstNonBlank(...fulfillments.flatMap((fields) => readList(fields.tracking_numbers))) || null;
}

const FULFILLMENT_TIME_FIELDS = ["shipped_at", "shippedAt", "fulfilled_at", "fulfilledAt", "created_at", "createdAt"] as const;

function firstPresentTime(fields: Record<string, unknown>, names: readonly string[]): Date | null {
  const name = names.find((field) => textOf(fields[field]).trim() !== "" || fields[field] instanceof Date);
  return name ? parseDateValue(fields[name]) : null;
}

/**
 * When goods of the order last left: the order's own shipping time and every outbound shipment.
 * `updated_at` never counts, notes and synchronisation change it too.
 */
export function latestOrderShipmentAt(order: OrderRecord): Date | null {
  let latest = firstPresentTime(order, ["shipped_at", "shippedAt"]);
  for (const fulfillment of readList(order.fulfillments)) {
    const fields = fieldsOf(fulfillment);
    if (textOf(fields.service).trim().toLowerCase() === "return") continue;
    const at = firstPresentTime(fields, FULFILLMENT_TIME_FIELDS);
    if (at && (!latest || at.getTime() > latest.getTime())) latest = at;
  }
  return latest;
}

function sameLocalDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** Whether the order belongs into today's shipped-orders archive (local calendar day of `now`). */
export function isOrderShippedTodayForArchive(order: OrderRecord, now: Date | number): boolean {
  const status = statusText(firstNonBlank(order.fulfillment_status, order.fulfillmentStatus));
  if (status !== "SHIPPED" && status !== "PARTIALLY_SHIPPED") return false;
  const at = latestOrderShipmentAt(order);
  return at !== null && sameLocalDay(at, new Date(now));
}
