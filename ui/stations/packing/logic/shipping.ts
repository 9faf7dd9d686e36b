// The shipping method the customer booked.
import { fieldsOf, readList } from "./order-record.js";
import { trimmedText } from "./order-values.js";

/**
 * Express keywords of the server's own interface. A plain substring test, kept identical to the
 * server's: "eil" therefore also hits inside longer words such as "Teillieferung".
 */
export const EXPRESS_SHIPPING_KEYWORDS = [
  "express",
  "expedited",
  "priority",
  "overnight",
  "next day",
  "next-day",
  "eil",
  "schnell",
  "dhl express",
  "ups express",
  "fedex priority",
] as const;

export function isExpressShipping(title: unknown): boolean {
  const text = trimmedText(title).toLowerCase();
  return EXPRESS_SHIPPING_KEYWORDS.some((keyword) => text.includes(keyword));
}

export interface ShippingMethod {
  title: string;
  carrier: string | null;
  isExpress: boolean;
}

/** The first booked shipping line, when it has a title. */
export function primaryShippingMethod(shippingLines: unknown): ShippingMethod | null {
  const first = fieldsOf(readList(shippingLines)[0]);
  const title = trimmedText(first.title);
  if (!title) return null;
  return { title, carrier: trimmedText(first.carrier_identifier) || null, isExpress: isExpressShipping(title) };
}
