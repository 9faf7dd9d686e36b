// Test fixture of the pack queue: an Api over an in-memory order server that answers the list
// queries the queue sends (status, paging, updatedSince, shop, search, ids) and records them.
import { Api } from "../../../core/api/api.js";
import { BASE_URL, jsonResponse } from "../../../core/api/api.fixture.js";
import { createStore, KEY_TOKEN } from "../../../core/storage/session-store.js";

export interface FakeOrder {
  id: string;
  order_number: string;
  status: string;
  fulfillment_status: string;
  financial_status: string;
  created_at: string;
  updated_at: string;
  shop_id: string;
  shipping_address: string;
  line_items: string;
  [field: string]: unknown;
}

const ADDRESS = JSON.stringify({ name: "Erika Muster", address1: "Hauptstr. 1", zip: "20095", city: "Hamburg", country_code: "DE" });

/** An open, packable order; `n` decides id, number and creation time (older for smaller n). */
export function openOrder(n: number, change: Partial<FakeOrder> = {}): FakeOrder {
  const created = new Date(Date.UTC(2027, 0, 1, 0, n)).toISOString();
  return {
    id: `order-${String(n).padStart(5, "0")}`,
    order_number: `#${1000 + n}`,
    status: "PENDING",
    fulfillment_status: "UNSHIPPED",
    financial_status: "PAID",
    created_at: created,
    updated_at: created,
    shop_id: "shop-a",
    shipping_address: ADDRESS,
    line_items: JSON.stringify([{ id: `line-${n}`, sku: `SKU-${n % 7}`, title: `Artikel ${n % 7}`, quantity: 1 }]),
    ...change,
  };
}

export interface Sent {
  method: string;
  path: string;
  query: URLSearchParams;
}

export type Route = (request: Sent) => unknown;

/**
 * An Api whose server holds `orders`. GET /api/orders pages them newest first (PENDING and
 * address filters, `updatedSince`, `shop`, `search`, `ids`); `routes` answer anything else, and
 * a route returning an Error fails the request with it.
 */
export function queueServer(orders: FakeOrder[], routes: Record<string, Route> = {}) {
  const sent: Sent[] = [];
  const server = {
    orders,
    sent,
    /** Fails the matching requests with the error it returns (a lost connection, say). */
    fault: null as ((request: Sent) => Error | null) | null,
    listRequests: () => sent.filter((request) => request.path === "/api/orders"),
    api: null as unknown as Api,
  };
  const fetch = async (url: string, init: { method?: string }) => {
    const parsed = new URL(url);
    const request: Sent = { method: init.method ?? "GET", path: parsed.pathname, query: parsed.searchParams };
    sent.push(request);
    const failure = server.fault?.(request);
    if (failure) throw failure;
    const route = routes[`${request.method} ${request.path}`];
    if (route) {
      const answer = await route(request);
      if (answer instanceof Error) throw answer;
      return answer instanceof Response ? answer : jsonResponse(200, { success: true, data: answer });
    }
    if (request.method === "GET" && request.path === "/api/orders")
      return jsonResponse(200, { success: true, data: { orders: listOrders(server.orders, request.query) } });
    const single = /^\/api\/orders\/([^/]+)$/.exec(request.path);
    if (request.method === "GET" && single) {
      const order = server.orders.find((entry) => entry.id === decodeURIComponent(single[1]));
      return order ? jsonResponse(200, { success: true, data: order }) : jsonResponse(404, { success: false, error: "Nicht gefunden", code: "NOT_FOUND" });
    }
    return jsonResponse(404, { success: false, error: "Route unbekannt", code: "NOT_FOUND" });
  };
  const values = new Map([[KEY_TOKEN, "tok-1"]]);
  server.api = new Api({
    store: createStore(() => ({
      get: async (key) => values.get(key) ?? null,
      set: async (key, value) => void values.set(key, value),
      delete: async (key) => void values.delete(key),
      configuredBaseUrl: async () => BASE_URL,
    })),
    fetch,
  });
  return server;
}

function listOrders(orders: readonly FakeOrder[], query: URLSearchParams): FakeOrder[] {
  const ids = query.get("ids")?.split(",");
  const shops = query.get("shop")?.split(",");
  const since = query.get("updatedSince");
  const search = query.get("search")?.toLowerCase();
  const matching = orders
    .filter((order) => !ids || ids.includes(order.id))
    .filter((order) => !query.get("status") || order.status === query.get("status"))
    .filter((order) => !shops || shops.includes(order.shop_id))
    .filter((order) => !since || Date.parse(order.updated_at) >= Date.parse(since))
    .filter((order) => !search || order.order_number.toLowerCase().includes(search))
    .sort((a, b) => b.created_at.localeCompare(a.created_at));
  const perPage = Number(query.get("perPage") ?? 100);
  const page = Number(query.get("page") ?? 1);
  return matching.slice((page - 1) * perPage, page * perPage);
}
