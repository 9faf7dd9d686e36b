// The order as the station reads it from the server, in the server's own field spelling.
//
// The list endpoint (GET /api/orders) may deliver nested fields as JSON text and usually omits
// `fulfillments`; the detail endpoint (GET /api/orders/{id}) delivers them parsed, with
// `fulfillments` and with `product`/`variant` on every line. Every reader accepts both shapes
// through `readObject` and `readList`, and never writes a parsed value back into the record.
import type { ApiOrder } from "../../../core/api/types.js";

/** Nested JSON as the list shape delivers it. */
export type JsonText = string;

/** Text-like server values: ids and codes arrive as strings or numbers depending on the channel. */
export type IdValue = string | number | null;

export interface Address {
  name?: string | null;
  first_name?: string | null;
  last_name?: string | null;
  company?: string | null;
  /** Street and house number. */
  address1?: string | null;
  address2?: string | null;
  address_addition?: string | null;
  addressAddition?: string | null;
  zip?: string | null;
  postal_code?: string | null;
  plz?: string | null;
  city?: string | null;
  /** Country name. */
  country?: string | null;
  /** ISO 3166 alpha-2. */
  country_code?: string | null;
  countryCode?: string | null;
  phone?: string | null;
  email?: string | null;
  /** DHL customer number for parcel lockers and post offices. */
  postnummer?: string | null;
  [field: string]: unknown;
}

export interface LineProduct {
  id?: IdValue;
  title?: string | null;
  /** A bundle product. */
  is_set?: boolean | null;
  [field: string]: unknown;
}

export interface LineVariant {
  sku?: string | null;
  /** Unit weight in grams. */
  weight?: number | null;
  grams?: number | null;
  title?: string | null;
  product?: { title?: string | null; [field: string]: unknown } | null;
  product_title?: string | null;
  productTitle?: string | null;
  [field: string]: unknown;
}

export interface LineItem {
  id?: IdValue;
  line_item_id?: IdValue;
  /** The station's variant UUID, a channel's remote id (Shopify) or null (Otto, Kaufland). */
  variant_id?: IdValue;
  variantId?: IdValue;
  /** For Kaufland orders the Kaufland offer id, not the warehouse SKU. */
  sku?: string | null;
  barcode?: string | null;
  ean?: string | null;
  gtin?: string | null;
  variant_barcode?: string | null;
  /** Marketplace title, kept unchanged for shipping and audit. */
  title?: string | null;
  name?: string | null;
  product_title?: string | null;
  productTitle?: string | null;
  variant_title?: string | null;
  variantTitle?: string | null;
  canonical_product_title?: string | null;
  canonicalProductTitle?: string | null;
  quantity?: number | string | null;
  qty?: number | string | null;
  cancelled_quantity?: number | string | null;
  price?: number | string | null;
  unit_price?: number | string | null;
  total_discount?: number | string | null;
  /** `false` marks a line that never ships. */
  requires_shipping?: boolean | null;
  product_id?: IdValue;
  product?: LineProduct | null;
  /** Detail shape only. */
  variant?: LineVariant | null;
  grams?: number | null;
  weight?: number | null;
  /** Written by the packing station: its variant UUID where `variant_id` holds a remote id. */
  _wmsVariantId?: string;
  /** Written by the packing station: the master-data title found for an unlinked line. */
  _wmsProductTitle?: string;
  [field: string]: unknown;
}

/** One shipped article as a fulfilment lists it: package entries carry only `sku`, `quantity`, `title`. */
export interface ShippedItem {
  id?: IdValue;
  line_item_id?: IdValue;
  variant_id?: IdValue;
  variantId?: IdValue;
  sku?: string | null;
  title?: string | null;
  name?: string | null;
  quantity?: number | string | null;
  qty?: number | string | null;
  [field: string]: unknown;
}

export interface PackageInfo {
  products?: ShippedItem[];
  /** With a blank `label_data`: the shipment was generated but has no label yet. */
  label_required?: boolean;
  [field: string]: unknown;
}

export interface Fulfillment {
  id?: IdValue;
  tracking_number?: string | null;
  tracking_numbers?: string[] | null;
  /** Legacy list of shipped lines. */
  line_items?: ShippedItem[] | JsonText | null;
  package_info?: PackageInfo | JsonText | null;
  /** The stored label. */
  label_data?: string | null;
  /** "return" marks a return shipment. */
  service?: string | null;
  shipped_at?: string | null;
  shippedAt?: string | null;
  fulfilled_at?: string | null;
  fulfilledAt?: string | null;
  created_at?: string | null;
  createdAt?: string | null;
  [field: string]: unknown;
}

export interface ShippingLine {
  title?: string | null;
  name?: string | null;
  method_title?: string | null;
  code?: string | null;
  carrier_identifier?: string | null;
  [field: string]: unknown;
}

export interface NoteAttribute {
  name?: string | null;
  value?: unknown;
}

/** Computed by the server from the channel data. */
export interface CanonicalFulfillment {
  is_express?: boolean | number | string | null;
  ship_by?: string | null;
  [field: string]: unknown;
}

export interface ShopRef {
  type?: string | null;
  shop_type?: string | null;
  platform?: string | null;
  name?: string | null;
  [field: string]: unknown;
}

export interface Customer {
  first_name?: string | null;
  last_name?: string | null;
  email?: string | null;
  [field: string]: unknown;
}

export interface PackwagenPlacement {
  compartment_code?: string | null;
  compartment_display_code?: string | null;
  cart_label?: string | null;
  cart_barcode?: string | null;
  [field: string]: unknown;
}

export type OrderStatus = "PENDING" | "PENDING_PAYMENT" | "COMPLETED" | "CANCELLED" | "REFUNDED" | "UNSPECIFIED";
export type FulfillmentStatus = "UNSHIPPED" | "PARTIALLY_SHIPPED" | "SHIPPED" | "FULFILLED" | "RETURNED" | "UNFULFILLED";
export type StockLevel = "pickable" | "none" | "unpickable_stock";

export interface OrderRecord extends ApiOrder {
  /** Order UUID, unique across tenants. */
  id: string;
  order_number?: string | null;
  /** The marketplace's own order number. */
  shop_order_id?: string | null;
  /** May be missing in the detail shape. */
  shop_id?: string | null;
  shop?: ShopRef | JsonText | null;
  shop_type?: string | null;
  shopType?: string | null;
  status?: OrderStatus | string | null;
  /** "UNPAID", "PENDING" and "PARTIALLY_PAID" mean unpaid; anything else counts as paid. */
  financial_status?: string | null;
  fulfillment_status?: FulfillmentStatus | string | null;
  fulfillmentStatus?: FulfillmentStatus | string | null;
  shipping_address?: Address | JsonText | null;
  billing_address?: Address | JsonText | null;
  line_items?: LineItem[] | JsonText | null;
  /** Detail shape only. */
  fulfillments?: Fulfillment[] | null;
  shipping_lines?: ShippingLine[] | JsonText | null;
  integration_meta?: Record<string, unknown> | JsonText | null;
  fulfillment?: CanonicalFulfillment | JsonText | null;
  note_attributes?: NoteAttribute[] | JsonText | null;
  /** A JSON list, a list, or a comma-separated string. */
  tags?: string[] | string | null;
  note?: string | null;
  customer?: Customer | JsonText | null;
  email?: string | null;
  created_at?: string | null;
  /** Server clock watermark for delta loading; never evidence of a shipment. */
  updated_at?: string | null;
  shipped_at?: string | null;
  shippedAt?: string | null;
  total_price?: number | string | null;
  currency?: string | null;
  /** Expected goods weight in grams. */
  total_weight?: number | string | null;
  packwagen_placement?: PackwagenPlacement | null;
  /** Only when the list was queried with `warehouseId`. */
  pickable?: boolean | null;
  stockLevel?: StockLevel | string | null;
  [field: string]: unknown;
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (typeof value !== "object" || value === null) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

/** Parsed JSON text, or undefined when the text is not JSON (JSON itself never yields undefined). */
export function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** An object field in either shape: the object itself, or JSON text of an object; else null. */
export function readObject<T extends object = Record<string, unknown>>(value: unknown): T | null {
  const parsed = typeof value === "string" ? parseJson(value) : value;
  return isPlainObject(parsed) ? (parsed as T) : null;
}

/** A list field in either shape: the list itself, or JSON text of a list; else the empty list. */
export function readList(value: unknown): unknown[] {
  const parsed = typeof value === "string" ? parseJson(value) : value;
  return Array.isArray(parsed) ? parsed : [];
}

/** Like `readList`, but null when no list can be obtained, for the rules that fail open. */
export function readListOrNull(value: unknown): unknown[] | null {
  const parsed = typeof value === "string" ? parseJson(value) : value;
  return Array.isArray(parsed) ? parsed : null;
}

/** The fields of an entry that should be an object; anything else reads as having no fields. */
export function fieldsOf(value: unknown): Record<string, unknown> {
  return isPlainObject(value) ? value : {};
}

/**
 * Narrows a row of an order answer to a record: a plain object with a non-blank text `id`; else
 * null. Nested fields stay as the server sent them; the readers above handle both shapes.
 */
export function toOrderRecord(value: unknown): OrderRecord | null {
  if (!isPlainObject(value) || typeof value.id !== "string" || value.id.trim() === "") return null;
  return value as OrderRecord;
}
