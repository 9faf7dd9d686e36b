// Reading single order lines: net quantity, whether a line ships at all, and its identity keys.
import { fieldsOf, isPlainObject } from "./order-record.js";
import { numberOf, textOf, trimmedText } from "./order-values.js";

function presentValue(line: Record<string, unknown>, ...fields: string[]): unknown {
  for (const field of fields) {
    const value = line[field];
    if (value !== undefined && value !== null) return value;
  }
  return undefined;
}

/** Ordered quantity before cancellations: `quantity`, else `qty`, else 1; at least 0. */
export function orderedQtyGross(line: unknown): number {
  const quantity = numberOf(presentValue(fieldsOf(line), "quantity", "qty") ?? 1);
  return Number.isNaN(quantity) ? 0 : Math.max(0, quantity);
}

/**
 * Quantity still wanted after cancellations. A line without a usable quantity counts as 1; a
 * fully cancelled line gives 0 and is never counted, packed or stock-checked.
 */
export function orderedQtyNet(line: unknown): number {
  const fields = fieldsOf(line);
  const base = numberOf(presentValue(fields, "quantity", "qty") ?? 1);
  const ordered = Number.isNaN(base) || base === 0 ? 1 : Math.max(1, base);
  const cancelledRaw = numberOf(fields.cancelled_quantity);
  const cancelled = Number.isNaN(cancelledRaw) ? 0 : Math.max(0, cancelledRaw);
  return Math.max(0, ordered - cancelled);
}

/**
 * Whether a line goes into the parcel. Shopify carries tips as order lines without any article
 * reference; they are donations, not goods.
 */
export function isPackableLineItem(line: unknown, shopType: unknown): boolean {
  if (!isPlainObject(line)) return true;
  if (line.requires_shipping === false) return false;
  if (trimmedText(shopType).toLowerCase() !== "shopify") return true;
  if (trimmedText(line.sku) || trimmedText(line.product_id) || trimmedText(line.variant_id)) return true;
  return trimmedText(line.title).toLowerCase() !== "tip";
}

const MATCH_KEY_FIELDS = ["id", "line_item_id", "variant_id", "variantId", "sku", "title", "name"] as const;
const LINE_KEY_FIELDS = ["id", "line_item_id", "variant_id", "sku", "title", "name"] as const;

/**
 * Normalised identity keys of an order line or a shipped entry, strongest first. Shipped package
 * entries carry only `sku` and `title`, so the SKU is the usual join.
 */
export function lineMatchKeys(entry: unknown): string[] {
  const fields = fieldsOf(entry);
  const keys: string[] = [];
  for (const field of MATCH_KEY_FIELDS) {
    const key = trimmedText(fields[field]).toLowerCase();
    if (key && !keys.includes(key)) keys.push(key);
  }
  return keys;
}

/** The line's identity as stored (not normalised); "" when it has none. */
export function lineKey(line: unknown): string {
  const fields = fieldsOf(line);
  for (const field of LINE_KEY_FIELDS) {
    const key = textOf(fields[field]);
    if (key) return key;
  }
  return "";
}
