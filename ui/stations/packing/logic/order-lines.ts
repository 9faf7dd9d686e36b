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

/**
 * The ordered quantity as the line states it: `quantity`, else `qty`, else 1 when neither is
 * given; 0 when it is 0, negative or not a number, because such a line names no goods to pack.
 */
function statedQuantity(fields: Record<string, unknown>): number {
  const quantity = numberOf(presentValue(fields, "quantity", "qty") ?? 1);
  return Number.isNaN(quantity) ? 0 : Math.max(0, quantity);
}

/** Ordered quantity before cancellations. */
export function orderedQtyGross(line: unknown): number {
  return statedQuantity(fieldsOf(line));
}

/** Quantity still wanted after cancellations; a fully cancelled line gives 0 and is never counted, packed or stock-checked. */
export function orderedQtyNet(line: unknown): number {
  const fields = fieldsOf(line);
  const cancelledRaw = numberOf(fields.cancelled_quantity);
  const cancelled = Number.isNaN(cancelledRaw) ? 0 : Math.max(0, cancelledRaw);
  return Math.max(0, statedQuantity(fields) - cancelled);
}

/**
 * Whether a line goes into the parcel. Shopify carries tips as order lines without any article
 * reference; they are donations, not goods. A line without a usable quantity cannot be packed,
 * and must not keep its order in the queue.
 */
export function isPackableLineItem(line: unknown, shopType: unknown): boolean {
  if (!isPlainObject(line)) return true;
  if (line.requires_shipping === false) return false;
  if (orderedQtyGross(line) === 0) return false;
  if (trimmedText(shopType).toLowerCase() !== "shopify") return true;
  if (trimmedText(line.sku) || trimmedText(line.product_id) || trimmedText(line.variant_id)) return true;
  return trimmedText(line.title).toLowerCase() !== "tip";
}

const ARTICLE_KEY_FIELDS = ["id", "line_item_id", "variant_id", "variantId", "sku"] as const;
const TITLE_KEY_FIELDS = ["title", "name"] as const;
const LINE_KEY_FIELDS = ["id", "line_item_id", "variant_id", "sku", "title", "name"] as const;

function normalisedKeys(entry: unknown, fieldNames: readonly string[]): string[] {
  const fields = fieldsOf(entry);
  const keys: string[] = [];
  for (const field of fieldNames) {
    const key = trimmedText(fields[field]).toLowerCase();
    if (key && !keys.includes(key)) keys.push(key);
  }
  return keys;
}

/** Identity keys of an order line or a shipped entry, normalised, strongest first within each kind. */
export interface LineMatchKeys {
  article: string[];
  title: string[];
}

/**
 * The article keys (line id, variant, SKU) identify goods; the title keys only name them. Shipped
 * package entries carry only `sku` and `title`, so the SKU is the usual join.
 */
export function lineMatchKeys(entry: unknown): LineMatchKeys {
  return { article: normalisedKeys(entry, ARTICLE_KEY_FIELDS), title: normalisedKeys(entry, TITLE_KEY_FIELDS) };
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
