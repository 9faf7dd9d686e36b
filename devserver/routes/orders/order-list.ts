// GET /api/orders: the filters, order and pages of the order list, and the list shape of a row
// (nested fields as JSON text, shipments only where there are any and without their stored label,
// lines without product and variant).
import { csvParam, invalidQuery, pagingParams, textParam, type Paging } from "../../http/query.js";
import type { Address, DemoOrder, OrderRecord } from "../../data/orders/orders.js";

/** Ids per request the batched order loader may ask for. */
export const MAX_IDS = 100;
export const MAX_PER_PAGE = 100;
const DEFAULT_PER_PAGE = 50;
/** The server limits a query parameter to this many characters; the id list is the exception. */
export const MAX_PARAM_LENGTH = 500;

export interface OrderQuery extends Paging {
  newestFirst: boolean;
  status: string | null;
  hasShippingAddress: boolean;
  fulfillmentStatuses: Set<string> | null;
  shopIds: Set<string> | null;
  variantId: string | null;
  /** The SKU of the variant `variantId` names: lines of channels that carry no variant id of ours are linked to it by SKU. */
  variantSku: string | null;
  sku: string | null;
  updatedSince: number | null;
  search: string | null;
  ids: Set<string> | null;
  warehouseId: string | null;
}

export function parseOrderQuery(params: URLSearchParams): OrderQuery {
  for (const [name, value] of params) {
    if (name !== "ids" && value.length > MAX_PARAM_LENGTH) {
      throw invalidQuery(`Parameter ${name} ist zu lang (höchstens ${MAX_PARAM_LENGTH} Zeichen).`);
    }
  }
  const ids = csvParam(params, "ids");
  if (ids && ids.size > MAX_IDS) throw invalidQuery(`Höchstens ${MAX_IDS} ids pro Anfrage.`);
  const since = textParam(params, "updatedSince");
  const updatedSince = since === null ? null : Date.parse(since);
  if (updatedSince !== null && Number.isNaN(updatedSince)) throw invalidQuery("updatedSince ist kein gültiger Zeitpunkt.");
  return {
    ...pagingParams(params, DEFAULT_PER_PAGE, MAX_PER_PAGE),
    newestFirst: textParam(params, "sortDir")?.toLowerCase() !== "asc",
    status: textParam(params, "status")?.toUpperCase() ?? null,
    hasShippingAddress: textParam(params, "hasShippingAddress") === "true",
    fulfillmentStatuses: csvParam(params, "fulfillmentStatus", (item) => item.toUpperCase()),
    shopIds: csvParam(params, "shop"),
    variantId: textParam(params, "variantId"),
    variantSku: null,
    sku: textParam(params, "sku")?.toLowerCase() ?? null,
    updatedSince,
    search: textParam(params, "search")?.toLowerCase() ?? null,
    ids,
    warehouseId: textParam(params, "warehouseId"),
  };
}

function hasAddress(address: Address | null): boolean {
  return address !== null && Object.values(address).some((value) => typeof value === "string" && value.trim() !== "");
}

function containsArticle(order: OrderRecord, { variantId, variantSku, sku }: OrderQuery): boolean {
  return order.line_items.some(
    (line) =>
      (variantId !== null && line.variant_id === variantId) ||
      (variantSku !== null && line.variant?.sku.toLowerCase() === variantSku) ||
      (sku !== null && [line.sku, line.variant?.sku].some((code) => code?.toLowerCase() === sku)),
  );
}

function searchText(order: OrderRecord): string {
  const { shipping_address: address, customer } = order;
  return [
    order.order_number,
    order.shop_order_id,
    order.email,
    `${customer.first_name} ${customer.last_name}`,
    address.name,
    `${address.first_name ?? ""} ${address.last_name ?? ""}`,
    address.company,
    address.zip ?? address.postal_code,
    address.city,
  ]
    .filter(Boolean)
    .join(" ")
    .toLowerCase();
}

function matches(order: OrderRecord, query: OrderQuery): boolean {
  if (query.ids && !query.ids.has(order.id)) return false;
  if (query.status !== null && order.status.toUpperCase() !== query.status) return false;
  if (query.hasShippingAddress && !hasAddress(order.shipping_address)) return false;
  if (query.fulfillmentStatuses && !query.fulfillmentStatuses.has(order.fulfillment_status.toUpperCase())) return false;
  if (query.shopIds && !query.shopIds.has(order.shop_id)) return false;
  if ((query.variantId !== null || query.sku !== null) && !containsArticle(order, query)) return false;
  // At or after the watermark: a row changed in the same millisecond as the last one seen is not lost.
  if (query.updatedSince !== null && Date.parse(order.updated_at) < query.updatedSince) return false;
  if (query.search !== null && !searchText(order).includes(query.search)) return false;
  return true;
}

/** The tenant's orders that pass every filter, by `created_at` (then id) in the asked direction. */
export function selectOrders(orders: readonly DemoOrder[], tenantId: string, query: OrderQuery): DemoOrder[] {
  const direction = query.newestFirst ? -1 : 1;
  // Times are parsed once per row, not once per comparison: load tests list tens of thousands.
  return orders
    .filter((order) => order.tenantId === tenantId && matches(order.record, query))
    .map((order) => ({ order, created: Date.parse(order.record.created_at), id: order.record.id }))
    .sort((a, b) => direction * (a.created - b.created || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)))
    .map(({ order }) => order);
}

const TEXT_FIELDS = ["shipping_address", "billing_address", "line_items", "shipping_lines", "integration_meta", "note_attributes", "fulfillment"] as const;

/** The list shape of an order; with a warehouse, the server's stock judgement for it. */
export function listRow(order: DemoOrder, warehouseId: string | null): Record<string, unknown> {
  const { fulfillments: shipments, ...record } = order.record;
  const row: Record<string, unknown> = {
    ...record,
    line_items: record.line_items.map(({ product: _product, variant: _variant, ...line }) => line),
  };
  // Tracking numbers and shipping times are read from the list; the label itself only from the detail.
  if (shipments.length > 0) row.fulfillments = JSON.stringify(shipments.map(({ label_data: _label, ...shipment }) => shipment));
  for (const field of TEXT_FIELDS) if (row[field] !== null) row[field] = JSON.stringify(row[field]);
  if (Array.isArray(record.tags)) row.tags = JSON.stringify(record.tags);
  if (warehouseId !== null) {
    const stockLevel = order.stockLevels[warehouseId] ?? "none";
    Object.assign(row, { pickable: stockLevel === "pickable", stockLevel });
  }
  return row;
}
