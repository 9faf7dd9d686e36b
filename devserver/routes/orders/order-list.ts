// GET /api/orders: the filters, order and pages of the order list, and the list shape of a row
// (nested fields as JSON text, no shipments, lines without product and variant).
import { HttpError } from "../../http/reply.js";
import type { Address, DemoOrder, OrderRecord } from "../../data/orders/orders.js";

/** Ids per request the batched order loader may ask for. */
export const MAX_IDS = 100;
export const MAX_PER_PAGE = 100;
const DEFAULT_PER_PAGE = 50;
/** The server limits a query parameter to this many characters; the id list is the exception. */
export const MAX_PARAM_LENGTH = 500;

export interface OrderQuery {
  page: number;
  perPage: number;
  newestFirst: boolean;
  status: string | null;
  hasShippingAddress: boolean;
  fulfillmentStatuses: Set<string> | null;
  shopIds: Set<string> | null;
  variantId: string | null;
  sku: string | null;
  updatedSince: number | null;
  search: string | null;
  ids: Set<string> | null;
  warehouseId: string | null;
}

const invalid = (message: string) => new HttpError(400, message, "INVALID_QUERY");

function text(params: URLSearchParams, name: string): string | null {
  const value = params.get(name)?.trim() ?? "";
  return value === "" ? null : value;
}

function csv(params: URLSearchParams, name: string, normalise: (item: string) => string = (item) => item): Set<string> | null {
  const value = text(params, name);
  if (value === null) return null;
  return new Set(
    value
      .split(",")
      .map((item) => normalise(item.trim()))
      .filter((item) => item !== ""),
  );
}

function positiveInteger(params: URLSearchParams, name: string, fallback: number): number {
  const value = text(params, name);
  if (value === null) return fallback;
  const n = Number(value);
  if (!Number.isInteger(n) || n < 1) throw invalid(`${name} muss eine positive ganze Zahl sein.`);
  return n;
}

export function parseOrderQuery(params: URLSearchParams): OrderQuery {
  for (const [name, value] of params) {
    if (name !== "ids" && value.length > MAX_PARAM_LENGTH) {
      throw invalid(`Parameter ${name} ist zu lang (höchstens ${MAX_PARAM_LENGTH} Zeichen).`);
    }
  }
  const perPage = positiveInteger(params, "perPage", DEFAULT_PER_PAGE);
  if (perPage > MAX_PER_PAGE) throw invalid(`perPage darf höchstens ${MAX_PER_PAGE} sein.`);
  const ids = csv(params, "ids");
  if (ids && ids.size > MAX_IDS) throw invalid(`Höchstens ${MAX_IDS} ids pro Anfrage.`);
  const since = text(params, "updatedSince");
  const updatedSince = since === null ? null : Date.parse(since);
  if (updatedSince !== null && Number.isNaN(updatedSince)) throw invalid("updatedSince ist kein gültiger Zeitpunkt.");
  return {
    page: positiveInteger(params, "page", 1),
    perPage,
    newestFirst: text(params, "sortDir")?.toLowerCase() !== "asc",
    status: text(params, "status")?.toUpperCase() ?? null,
    hasShippingAddress: text(params, "hasShippingAddress") === "true",
    fulfillmentStatuses: csv(params, "fulfillmentStatus", (item) => item.toUpperCase()),
    shopIds: csv(params, "shop"),
    variantId: text(params, "variantId"),
    sku: text(params, "sku")?.toLowerCase() ?? null,
    updatedSince,
    search: text(params, "search")?.toLowerCase() ?? null,
    ids,
    warehouseId: text(params, "warehouseId"),
  };
}

function hasAddress(address: Address | null): boolean {
  return address !== null && Object.values(address).some((value) => typeof value === "string" && value.trim() !== "");
}

function containsArticle(order: OrderRecord, variantId: string | null, sku: string | null): boolean {
  return order.line_items.some(
    (line) =>
      (variantId !== null && line.variant_id === variantId) || (sku !== null && [line.sku, line.variant?.sku].some((code) => code?.toLowerCase() === sku)),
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
  if ((query.variantId !== null || query.sku !== null) && !containsArticle(order, query.variantId, query.sku)) return false;
  // At or after the watermark: a row changed in the same millisecond as the last one seen is not lost.
  if (query.updatedSince !== null && Date.parse(order.updated_at) < query.updatedSince) return false;
  if (query.search !== null && !searchText(order).includes(query.search)) return false;
  return true;
}

/** The tenant's orders that pass every filter, by `created_at` (then id) in the asked direction. */
export function selectOrders(orders: readonly DemoOrder[], tenantId: string, query: OrderQuery): DemoOrder[] {
  const direction = query.newestFirst ? -1 : 1;
  return orders
    .filter((order) => order.tenantId === tenantId && matches(order.record, query))
    .sort((a, b) => {
      const byTime = Date.parse(a.record.created_at) - Date.parse(b.record.created_at);
      return direction * (byTime !== 0 ? byTime : a.record.id < b.record.id ? -1 : a.record.id > b.record.id ? 1 : 0);
    });
}

export interface Pagination {
  page: number;
  perPage: number;
  totalPages: number;
  hasNext: boolean;
  totalItems: number;
}

export function pageOf<T>(rows: readonly T[], page: number, perPage: number): { rows: T[]; pagination: Pagination } {
  const totalPages = Math.max(1, Math.ceil(rows.length / perPage));
  return {
    rows: rows.slice((page - 1) * perPage, page * perPage),
    pagination: { page, perPage, totalPages, hasNext: page < totalPages, totalItems: rows.length },
  };
}

const TEXT_FIELDS = ["shipping_address", "billing_address", "line_items", "shipping_lines", "integration_meta", "note_attributes", "fulfillment"] as const;

/** The list shape of an order; with a warehouse, the server's stock judgement for it. */
export function listRow(order: DemoOrder, warehouseId: string | null): Record<string, unknown> {
  const { fulfillments: _shipments, ...record } = order.record;
  const row: Record<string, unknown> = {
    ...record,
    line_items: record.line_items.map(({ product: _product, variant: _variant, ...line }) => line),
  };
  for (const field of TEXT_FIELDS) if (row[field] !== null) row[field] = JSON.stringify(row[field]);
  if (Array.isArray(record.tags)) row.tags = JSON.stringify(record.tags);
  if (warehouseId !== null) {
    const stockLevel = order.stockLevels[warehouseId] ?? "none";
    Object.assign(row, { pickable: stockLevel === "pickable", stockLevel });
  }
  return row;
}
