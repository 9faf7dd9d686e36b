// Which orders the shipped-orders archive shows and how a row reads: today's shipments only
// (the server filters by status, not by shipping time), newest shipment first, with every
// tracking number the order's shipments carry.
import { fieldsOf, readList, toOrderRecord, type OrderRecord } from "../../logic/order-record.js";
import { firstNonBlank, trimmedText } from "../../logic/order-values.js";
import { isOrderShippedTodayForArchive, latestOrderShipmentAt } from "../../logic/ship-state.js";

const SINGLE_TRACKING_FIELDS = ["tracking_number", "trackingNumber", "tracking"] as const;
const TRACKING_LIST_FIELDS = ["tracking_numbers", "trackingNumbers"] as const;

/** Every tracking number over the order's shipments (list or JSON text): trimmed, without blanks and repeats, in order. */
export function orderTrackingNumbers(order: OrderRecord): string[] {
  const numbers = new Set<string>();
  for (const shipment of readList(order.fulfillments)) {
    const fields = fieldsOf(shipment);
    const values = [...SINGLE_TRACKING_FIELDS.map((name) => fields[name]), ...TRACKING_LIST_FIELDS.flatMap((name) => readList(fields[name]))];
    for (const value of values) {
      const text = typeof value === "string" || typeof value === "number" ? trimmedText(value) : "";
      if (text !== "") numbers.add(text);
    }
  }
  return [...numbers];
}

const shippedAtMs = (order: OrderRecord) => latestOrderShipmentAt(order)?.getTime() ?? Number.NEGATIVE_INFINITY;

/** The rows that belong to today's archive, each order once, the latest shipment first. */
export function archiveOrders(rows: readonly unknown[], now: Date | number): OrderRecord[] {
  const byId = new Map<string, OrderRecord>();
  for (const row of rows) {
    const order = toOrderRecord(row);
    if (order && isOrderShippedTodayForArchive(order, now)) byId.set(order.id, order);
  }
  return [...byId.values()].sort((a, b) => shippedAtMs(b) - shippedAtMs(a));
}

/** The order's number: `order_number`, else the channel's `shop_order_id`, else the id's start. */
export function archiveOrderNumber(order: OrderRecord): string {
  return firstNonBlank(order.order_number, order.shop_order_id) || String(order.id).slice(0, 8);
}

/** The customer's name, else the customer's e-mail, else the order's, else "—". */
export function archiveCustomer(order: OrderRecord): string {
  const customer = fieldsOf(order.customer);
  const name = [trimmedText(customer.first_name), trimmedText(customer.last_name)].filter(Boolean).join(" ");
  return name || firstNonBlank(customer.email, order.email) || "—";
}

/** The same order in the same states: a silent reload with this result need not redraw. */
export function drawnPageKey(orders: readonly OrderRecord[]): string {
  return JSON.stringify(orders.map((order) => [order.id, trimmedText(order.fulfillment_status), trimmedText(order.status)]));
}
