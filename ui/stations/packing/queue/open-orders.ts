// The open orders of the pack queue: the full load over all pages, the delta by watermark, the
// change of one order after an event, and the rule which of them to use when the list is shown.
// All of it works on the list state, so a list loaded before a visit to an order is used again.
import type { Api } from "../../../core/api/api.js";
import type { CallOptions } from "../../../core/api/client.js";
import type { ApiOrder, Query } from "../../../core/api/types.js";
import { toOrderRecord, type OrderRecord } from "../logic/order-record.js";
import { isOrderPackableAtStation } from "../logic/order-shippable.js";
import { trimmedText } from "../logic/order-values.js";
import type { ShopMetaMap } from "../logic/queue-fact-builder.js";
import { applyOrderDeltas, chunkCsv, compareFifo, createdAtMs, sortByFifo, watermarkOf } from "../logic/queue-orders.js";
import { shopIdsForSelection } from "../logic/queue-scope.js";
import { filterSignature, type LoadedOrders, type QueueListState } from "./list-state.js";

/** Rows per page of every order list query; a shorter page is the last. */
export const ORDER_PAGE_SIZE = 100;

export interface OpenOrdersDeps {
  api: Api;
  /** One order through the application's batched loader; null when the server has none. */
  loadOrder: (id: string) => Promise<ApiOrder | null>;
  /** Orders shipped (or found closed) at this station in this session. */
  shipped: { isOrderShipped(id: unknown): boolean };
  /** The shop metadata the shop and organisation filters are translated with. */
  shops: () => Promise<ShopMetaMap>;
  signal?: AbortSignal;
}

type Filters = Pick<QueueListState, "article" | "shops" | "organizations">;

function rowsOf(answer: unknown): unknown[] {
  const orders = (answer as { data?: { orders?: unknown } } | null)?.data?.orders;
  return Array.isArray(orders) ? orders : [];
}

/** Every row of a paged order query, page 1, 2, … until a page holds fewer than a full page. */
async function allPages(deps: OpenOrdersDeps, query: Query): Promise<unknown[]> {
  const rows: unknown[] = [];
  const options: CallOptions = { signal: deps.signal };
  for (let page = 1; ; page += 1) {
    const pageRows = rowsOf(await deps.api.orders({ ...query, perPage: String(ORDER_PAGE_SIZE), sortDir: "desc", page: String(page) }, options));
    rows.push(...pageRows);
    if (pageRows.length < ORDER_PAGE_SIZE) return rows;
  }
}

/** The shop ids the filters select (null: no scope), or null with an article filter, which ignores them. */
async function scopeOf(deps: OpenOrdersDeps, filters: Filters): Promise<string[] | null> {
  if (filters.article) return null;
  if (filters.shops.length === 0 && filters.organizations.length === 0) return null;
  return shopIdsForSelection({ shops: filters.shops, organizations: filters.organizations }, await deps.shops());
}

function belongsTo(deps: OpenOrdersDeps, scope: readonly string[] | null) {
  const inScope = scope === null ? () => true : (order: OrderRecord) => scope.includes(trimmedText(order.shop_id));
  return (order: OrderRecord) => inScope(order) && isOrderPackableAtStation(order, deps.shipped);
}

/**
 * All open orders for the filters, oldest first. The watermark is the newest `updated_at` of every
 * row seen, kept or not. An empty shop scope gives an empty list without asking the server.
 */
export async function fetchOpenOrders(deps: OpenOrdersDeps, filters: Filters): Promise<LoadedOrders> {
  const base: Query = { status: "PENDING", hasShippingAddress: "true" };
  const signature = filterSignature(filters);
  let rows: unknown[];
  if (filters.article) {
    rows = await allPages(deps, { ...base, variantId: filters.article.variantId, ...(filters.article.sku ? { sku: filters.article.sku } : {}) });
  } else {
    const scope = await scopeOf(deps, filters);
    if (scope === null) rows = await allPages(deps, base);
    else {
      rows = [];
      for (const chunk of chunkCsv(scope)) rows.push(...(await allPages(deps, { ...base, shop: chunk })));
    }
  }
  const kept = new Map<string, OrderRecord>();
  for (const row of rows) {
    const order = toOrderRecord(row);
    if (order && isOrderPackableAtStation(order, deps.shipped)) kept.set(order.id, order);
  }
  return { orders: sortByFifo([...kept.values()]), signature, watermark: watermarkOf(rows), stale: false };
}

/**
 * Folds every order changed since the watermark into the loaded list (unscoped query, so orders
 * that left "PENDING" are seen too); returns the ids it touched.
 */
export async function syncOpenOrderDeltas(deps: OpenOrdersDeps, loaded: LoadedOrders, filters: Filters): Promise<Set<string>> {
  if (loaded.watermark === null) throw new Error("no watermark");
  const rows = await allPages(deps, { updatedSince: loaded.watermark });
  const scope = await scopeOf(deps, filters);
  const result = applyOrderDeltas(loaded.orders, rows, belongsTo(deps, scope), loaded.watermark);
  loaded.orders = result.orders;
  loaded.watermark = result.watermark;
  return result.touched;
}

function dropShippedHere(deps: OpenOrdersDeps, loaded: LoadedOrders): void {
  if (loaded.orders.some((order) => deps.shipped.isOrderShipped(order.id))) {
    loaded.orders = loaded.orders.filter((order) => !deps.shipped.isOrderShipped(order.id));
  }
}

export interface EnsureResult {
  loaded: LoadedOrders;
  /** True after a full load: every resolved stock level is out of date. */
  full: boolean;
  /** Ids a delta changed. */
  touched: Set<string>;
}

/**
 * The list to show: the loaded one while it is current; a stale one brought up to date by the
 * delta query where possible; otherwise everything loaded anew. Stores the result in the state.
 */
export async function ensureOpenOrders(deps: OpenOrdersDeps, state: QueueListState): Promise<EnsureResult> {
  const signature = filterSignature(state);
  const loaded = state.loaded;
  if (loaded && loaded.signature === signature && !loaded.stale) {
    dropShippedHere(deps, loaded);
    return { loaded, full: false, touched: new Set() };
  }
  if (loaded && loaded.signature === signature && !state.article && loaded.watermark !== null) {
    try {
      const copy = { ...loaded, orders: loaded.orders };
      const touched = await syncOpenOrderDeltas(deps, copy, state);
      if (state.loaded === loaded) {
        Object.assign(loaded, copy, { stale: false });
        dropShippedHere(deps, loaded);
        return { loaded, full: false, touched };
      }
    } catch (error) {
      if (deps.signal?.aborted) throw error;
      // Any failure of the delta falls back to the full load.
    }
  }
  const fresh = await fetchOpenOrders(deps, state);
  if (filterSignature(state) === fresh.signature) state.loaded = fresh;
  return { loaded: fresh, full: true, touched: new Set() };
}

export type DeltaOutcome = "changed" | "unchanged" | "stale" | "dropped";

/**
 * One order changed (an "order_changed" event): reload it through the batched loader and put it
 * in, replace it or take it out. A result for another filter signature than the one it was asked
 * for is dropped; a failed load marks the list stale.
 */
export async function applyOpenOrderDelta(deps: OpenOrdersDeps, state: QueueListState, orderId: string): Promise<DeltaOutcome> {
  const loaded = state.loaded;
  if (!loaded || loaded.stale) return "unchanged";
  if (state.article || orderId === "") {
    loaded.stale = true;
    return "stale";
  }
  let row: ApiOrder | null;
  let scope: string[] | null;
  try {
    row = await deps.loadOrder(orderId);
    scope = await scopeOf(deps, state);
  } catch {
    loaded.stale = true;
    return "stale";
  }
  if (state.loaded !== loaded || filterSignature(state) !== loaded.signature) return "dropped";
  const order = row === null ? null : toOrderRecord(row);
  const rest = loaded.orders.filter((entry) => entry.id !== orderId);
  if (order && belongsTo(deps, scope)(order)) {
    loaded.orders = insertByFifo(rest, order);
    return "changed";
  }
  if (rest.length === loaded.orders.length) return "unchanged";
  loaded.orders = rest;
  return "changed";
}

/** The list with `order` at its FIFO place (the list is in FIFO order; a burst of events must not re-sort thousands). */
function insertByFifo(orders: readonly OrderRecord[], order: OrderRecord): OrderRecord[] {
  const key = { id: order.id, createdAt: createdAtMs(order) };
  let low = 0;
  let high = orders.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (compareFifo({ id: orders[middle].id, createdAt: createdAtMs(orders[middle]) }, key) < 0) low = middle + 1;
    else high = middle;
  }
  return [...orders.slice(0, low), order, ...orders.slice(low)];
}
