// Whether an order belongs into the packing queue at all, and whether a pack round finishes it.
import { type OrderRecord, isPlainObject, parseJson, readObject } from "./order-record.js";
import { firstNonBlank, trimmedText } from "./order-values.js";
import { hasOpenLineItem } from "./shipped-quantity.js";

/**
 * Whether a delivery address has any content. Text that is not JSON counts as an address: the
 * server-side twin of this test passed it, and the label step checks the address again.
 */
export function hasAnyShippingAddressField(address: unknown): boolean {
  let value = address;
  if (typeof value === "string") {
    const text = value.trim();
    if (!text) return false;
    value = parseJson(text);
    if (value === undefined) return true;
  }
  if (!isPlainObject(value)) return false;
  return Object.values(value).some((field) => typeof field === "string" && field.trim() !== "");
}

/** Whether an order has lines. Text that is not a JSON list counts as lines (fail open). */
export function hasLineItems(lineItems: unknown): boolean {
  if (Array.isArray(lineItems)) return lineItems.length > 0;
  if (typeof lineItems !== "string") return false;
  const text = lineItems.trim();
  if (!text) return false;
  const parsed = parseJson(text);
  return Array.isArray(parsed) ? parsed.length > 0 : true;
}

/** The marketplace type of the order's shop ("shopify", "otto", …), "" when unknown. */
export function orderShopType(order: OrderRecord): string {
  const shop = readObject(order.shop) ?? {};
  return firstNonBlank(order.shop_type, order.shopType, shop.type, shop.shop_type, shop.platform);
}

export interface ShippableInput {
  shippingAddress: unknown;
  lineItems: unknown;
}

export function isOrderShippableForList({ shippingAddress, lineItems }: ShippableInput): boolean {
  return hasAnyShippingAddressField(shippingAddress) && hasLineItems(lineItems);
}

export interface PackableInput extends ShippableInput {
  status: unknown;
  financialStatus: unknown;
  fulfillmentStatus: unknown;
  fulfillments: unknown;
  shopType: unknown;
}

const UNPAID = new Set(["UNPAID", "PENDING", "PARTIALLY_PAID"]);
/** Fully handled fulfilment states ("FULFILLED" is Shopify's word for shipped). */
export const CLOSED_FULFILLMENT_STATUSES: ReadonlySet<string> = new Set(["SHIPPED", "RETURNED", "FULFILLED"]);

export function statusText(value: unknown): string {
  return trimmedText(value).toUpperCase();
}

/**
 * Whether an order may be packed: open, paid, not completely shipped, with an address and at least
 * one line that still waits for goods. Unknown payment states count as paid, so marketplaces that
 * report none do not vanish; a partly shipped order stays, its remainder may ship later.
 */
export function isOrderPackableForPacktisch(input: PackableInput): boolean {
  if (statusText(input.status) !== "PENDING") return false;
  if (UNPAID.has(statusText(input.financialStatus))) return false;
  if (CLOSED_FULFILLMENT_STATUSES.has(statusText(input.fulfillmentStatus))) return false;
  if (!isOrderShippableForList(input)) return false;
  return hasOpenLineItem(input.lineItems, input.fulfillments, input.shopType);
}

/** The packable rule applied to a record, as the packing station and the wave builder use it. */
export function isOrderRecordPackable(order: OrderRecord): boolean {
  return isOrderPackableForPacktisch({
    status: order.status,
    financialStatus: order.financial_status,
    fulfillmentStatus: order.fulfillment_status,
    shippingAddress: order.shipping_address,
    lineItems: order.line_items,
    fulfillments: order.fulfillments,
    shopType: orderShopType(order),
  });
}

/** A row of the pack checklist as far as the completion test needs it. */
export interface PackRoundLine {
  open: number;
  want: number;
  selected: boolean;
  isSetParent?: boolean;
}

/** Whether the label about to be created ships everything that is still open. */
export function isOrderFullyShippedAfterRound(lines: readonly PackRoundLine[]): boolean {
  const remaining = lines.filter((line) => !line.isSetParent);
  if (remaining.length === 0) return false;
  return remaining.every((line) => line.open - (line.selected ? line.want : 0) <= 0);
}

/**
 * The packing station's own rule: orders it shipped (or found closed) in this session stay out
 * even while the server still lists them as open.
 */
export function isOrderPackableAtStation(order: OrderRecord, shippedHere: { isOrderShipped(id: unknown): boolean }): boolean {
  return !shippedHere.isOrderShipped(order.id) && isOrderRecordPackable(order);
}
