// Orders as the server stores them: in the detail shape the station reads from
// GET /api/orders/{id} (nested fields parsed, shipments present, every line enriched with its
// product and variant). The list shape is derived from it per request (order-list.ts).
import { articleBySku, type Article } from "../catalogue/articles.js";
import { demoId } from "../ids.js";
import type { Shop, ShopKey } from "./shops.js";

export type StockLevel = "pickable" | "none" | "unpickable_stock";

export interface Address {
  name?: string;
  first_name?: string;
  last_name?: string;
  company?: string;
  address1?: string;
  address2?: string;
  address_addition?: string;
  zip?: string;
  postal_code?: string;
  city?: string;
  country?: string;
  country_code?: string;
  countryCode?: string;
  phone?: string;
  postnummer?: string;
}

export interface NoteAttribute {
  name: string;
  value: unknown;
}

export interface OrderLine {
  id: string;
  variant_id: string | null;
  product_id: string | null;
  sku: string;
  barcode?: string;
  ean?: string;
  title: string;
  product_title?: string;
  variant_title?: string;
  quantity: number;
  cancelled_quantity?: number;
  price: string;
  requires_shipping: boolean;
  grams?: number;
  product: { id: string; title: string; is_set: boolean } | null;
  variant: { sku: string; weight: number; grams: number; title: string; product_title: string } | null;
}

export interface Shipment {
  id: string;
  tracking_number: string;
  tracking_numbers: string[];
  package_info: { products: Array<{ sku: string; quantity: number; title: string }>; label_required: boolean };
  label_data: string;
  service: string;
  shipped_at: string;
  created_at: string;
}

export interface OrderRecord {
  id: string;
  order_number: string | null;
  shop_order_id: string;
  shop_id: string;
  shop: { type: string; name: string };
  shop_type: string;
  status: string;
  financial_status: string;
  fulfillment_status: string;
  shipping_address: Address;
  billing_address: Address | null;
  line_items: OrderLine[];
  fulfillments: Shipment[];
  shipping_lines: Array<{ title: string; code: string; carrier_identifier?: string }>;
  integration_meta: Record<string, unknown>;
  fulfillment: { is_express: boolean; ship_by: string | null };
  note_attributes: NoteAttribute[];
  tags: string | string[];
  note: string | null;
  customer: { first_name: string; last_name: string; email: string };
  email: string;
  created_at: string;
  updated_at: string;
  shipped_at: string | null;
  total_price: string;
  currency: string;
  total_weight: number;
}

export interface DemoOrder {
  tenantId: string;
  /** The server's stock judgement per warehouse id, reported when a list names its warehouse. */
  stockLevels: Record<string, StockLevel>;
  record: OrderRecord;
}

/** What a demo order is made of; the builder turns it into a record in the spelling of its channel. */
export interface OrderSpec {
  shop: ShopKey;
  number: string;
  customer: Address & { first_name: string; last_name: string; email: string };
  lines: Array<{ sku: string; qty: number; cancelled?: number } | { tip: string }>;
  /** Minutes before the seed's moment the order came in. */
  ageMin: number;
  /** Shipping deadline in minutes from the seed's moment (negative: overdue). */
  shipByMin?: number;
  express?: boolean;
  state?: "open" | "partial" | "shipped" | "unpaid" | "pending_payment" | "cancelled" | "refunded";
  shipping?: string;
  /** An Amazon order taken in through WP-Lister; its latest ship date is the deadline. */
  amazon?: { channel: "AFN" | "MFN"; orderId: string; prime?: boolean };
  meta?: Record<string, unknown>;
  notes?: NoteAttribute[];
  tags?: string | string[];
  note?: string;
  stock?: Record<string, StockLevel>;
}

const MINUTE_MS = 60_000;
const PDF_LABEL_STUB = "JVBERi0xLjQK";

const iso = (ms: number) => new Date(ms).toISOString();
const money = (cents: number) => (cents / 100).toFixed(2);
const pad = (n: number, width: number) => String(n).padStart(width, "0");

/** The WP-Lister date form "Y-m-d H:i:s" in local time. */
function wpListerDate(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1, 2)}-${pad(d.getDate(), 2)} ${pad(d.getHours(), 2)}:${pad(d.getMinutes(), 2)}:00`;
}

/** The variant's number in its demo id, the seed of the channels' own ids for it. */
function articleIndex(article: Article): number {
  return parseInt(article.variantId.slice(-12), 16);
}

/** Channels differ in how they reference variants: own UUIDs, a remote id (Shopify) or nothing. */
export function lineOf(shop: Shop, orderNo: number, position: number, spec: OrderSpec["lines"][number]): OrderLine {
  const shopType = shop.shop_type;
  const id = shopType === "kaufland" ? `kl-${orderNo}-${position}` : String(1412000000 + orderNo * 10 + position);
  if ("tip" in spec) {
    return {
      id,
      variant_id: null,
      product_id: null,
      sku: "",
      title: "Tip",
      quantity: 1,
      price: spec.tip,
      requires_shipping: true,
      product: null,
      variant: null,
    };
  }
  const article = articleBySku(spec.sku, shop.tenant_id);
  const n = articleIndex(article);
  const named = article.variantTitle === "Default Title" ? article.productTitle : `${article.productTitle} ${article.variantTitle}`;
  const reference: Pick<OrderLine, "variant_id" | "product_id" | "sku"> =
    shopType === "shopify"
      ? { variant_id: String(44012345670000 + n), product_id: String(8012345670000 + n), sku: article.sku }
      : shopType === "kaufland"
        ? { variant_id: null, product_id: null, sku: String(398812300 + n * 7) } // the Kaufland offer id
        : shopType === "otto"
          ? { variant_id: null, product_id: null, sku: article.sku }
          : { variant_id: article.variantId, product_id: article.productId, sku: article.sku };
  return {
    id,
    ...reference,
    ...(shopType === "shopify" ? { barcode: article.ean } : { ean: article.ean }),
    title: shopType === "shopify" && article.variantTitle === "Default Title" ? "Default Title" : named,
    product_title: article.productTitle,
    variant_title: article.variantTitle,
    quantity: spec.qty,
    ...(spec.cancelled ? { cancelled_quantity: spec.cancelled } : {}),
    price: article.price,
    requires_shipping: true,
    grams: article.grams,
    product: { id: article.productId, title: article.productTitle, is_set: article.isSet },
    variant: { sku: article.sku, weight: article.grams, grams: article.grams, title: article.variantTitle, product_title: article.productTitle },
  };
}

const netQty = (line: OrderLine) => Math.max(0, line.quantity - (line.cancelled_quantity ?? 0));

function shipmentOf(orderNo: number, lines: OrderLine[], shippedAt: string): Shipment {
  const trackingNumber = `00340434${pad(orderNo, 12)}`;
  return {
    id: `shp-${pad(orderNo, 4)}-1`,
    tracking_number: trackingNumber,
    tracking_numbers: [trackingNumber],
    package_info: {
      products: lines.map((line) => ({ sku: line.sku, quantity: netQty(line), title: line.title })),
      label_required: true,
    },
    label_data: PDF_LABEL_STUB,
    service: "dhl",
    shipped_at: shippedAt,
    created_at: shippedAt,
  };
}

const DEFAULT_SHIPPING: Record<string, string> = {
  shopify: "DHL Paket",
  kaufland: "Standardversand",
  otto: "Standard",
  woocommerce: "Versand mit DHL",
  ebay: "DHL Paket",
};

/** Channels announce deadlines in their own metadata; the server mirrors them in `fulfillment.ship_by`. */
function channelMeta(shopType: string, spec: OrderSpec, shipBy: number | null): Record<string, unknown> {
  if (spec.amazon) {
    const { channel, orderId, prime } = spec.amazon;
    return {
      woocommerce: {
        _wpla_amazon_order_id: orderId,
        _wpla_amazon_fulfillment_channel: channel,
        _wpla_amazon_account: "DE Hauptkonto",
        ...(prime ? { _wpla_amazon_prime_order: "1" } : {}),
        ...(shipBy === null ? {} : { _wpla_latest_ship_date: wpListerDate(shipBy) }),
      },
    };
  }
  if (shipBy === null || (shopType !== "kaufland" && shopType !== "otto")) return {};
  return { [shopType]: { shipping_deadline: iso(shipBy), delivery_latest: iso(shipBy + 3 * 24 * 60 * MINUTE_MS) } };
}

/** Kaufland's importer spells the postcode and country code its own way. */
function addressOf(shopType: string, address: Address): Address {
  if (shopType !== "kaufland") return { ...address };
  const { zip, country_code, ...rest } = address;
  return { ...rest, postal_code: zip, countryCode: country_code };
}

const STATUS: Record<NonNullable<OrderSpec["state"]>, { status: string; financial?: string }> = {
  open: { status: "PENDING" },
  partial: { status: "PENDING" },
  shipped: { status: "COMPLETED" },
  unpaid: { status: "PENDING", financial: "PENDING" },
  pending_payment: { status: "PENDING_PAYMENT", financial: "UNPAID" },
  cancelled: { status: "CANCELLED" },
  refunded: { status: "REFUNDED", financial: "REFUNDED" },
};

/** Marketplaces without a payment status send none, which the station counts as paid. */
const reportsPayment = (shopType: string) => shopType !== "kaufland" && shopType !== "otto";

export function buildOrder(spec: OrderSpec, orderNo: number, shop: Shop, anchorMs: number, defaultStock: Record<string, StockLevel>): DemoOrder {
  const shopType = shop.shop_type;
  const createdMs = anchorMs - spec.ageMin * MINUTE_MS;
  const shipBy = spec.shipByMin === undefined ? null : anchorMs + spec.shipByMin * MINUTE_MS;
  const lines = spec.lines.map((line, i) => lineOf(shop, orderNo, i + 1, line));
  const state = spec.state ?? "open";
  const shippedMs = Math.min(createdMs + 120 * MINUTE_MS, anchorMs - 5 * MINUTE_MS);
  const shippedLines = state === "shipped" ? lines.filter((l) => l.sku !== "") : state === "partial" ? lines.slice(0, 1) : [];
  const fulfillments = shippedLines.length > 0 ? [shipmentOf(orderNo, shippedLines, iso(shippedMs))] : [];
  const fulfillmentStatus =
    state === "shipped"
      ? shopType === "shopify"
        ? "FULFILLED"
        : "SHIPPED"
      : state === "partial"
        ? "PARTIALLY_SHIPPED"
        : shopType === "kaufland"
          ? "UNFULFILLED"
          : "UNSHIPPED";
  const { email, ...address } = spec.customer;
  const numberText = spec.number.replace(/\D/g, "");

  const record: OrderRecord = {
    id: demoId("order", orderNo),
    order_number: shopType === "kaufland" ? null : spec.number,
    shop_order_id: shopType === "shopify" ? String(5523019870000 + orderNo) : shopType === "woocommerce" ? numberText : spec.number,
    shop_id: shop.id,
    shop: { type: shopType, name: shop.name },
    shop_type: shopType,
    status: STATUS[state].status,
    financial_status: STATUS[state].financial ?? (reportsPayment(shopType) ? "PAID" : ""),
    fulfillment_status: fulfillmentStatus,
    shipping_address: addressOf(shopType, address),
    billing_address: reportsPayment(shopType) ? { ...address } : null,
    line_items: lines,
    fulfillments,
    shipping_lines: [
      {
        title: spec.shipping ?? (spec.express ? "DHL Express" : DEFAULT_SHIPPING[shopType]),
        code: spec.express ? "dhl_express" : "standard",
        carrier_identifier: "dhl",
      },
    ],
    integration_meta: { ...channelMeta(shopType, spec, shipBy), ...spec.meta },
    fulfillment: { is_express: spec.express ?? false, ship_by: shipBy === null ? null : iso(shipBy) },
    note_attributes: spec.notes ?? [],
    tags: spec.tags ?? "",
    note: spec.note ?? null,
    customer: { first_name: address.first_name, last_name: address.last_name, email },
    email,
    created_at: iso(createdMs),
    updated_at: iso(fulfillments.length > 0 ? shippedMs : createdMs + 2 * MINUTE_MS),
    shipped_at: fulfillments.length > 0 ? iso(shippedMs) : null,
    total_price: money(lines.reduce((sum, line) => sum + Math.round(Number(line.price) * 100) * netQty(line), 0)),
    currency: "EUR",
    total_weight: lines.reduce((sum, line) => sum + (line.grams ?? 0) * netQty(line), 0),
  };
  return { tenantId: shop.tenant_id, stockLevels: { ...defaultStock, ...spec.stock }, record };
}

export function findOrder(orders: readonly DemoOrder[], tenantId: string, id: string): DemoOrder | undefined {
  return orders.find((order) => order.tenantId === tenantId && order.record.id === id);
}
