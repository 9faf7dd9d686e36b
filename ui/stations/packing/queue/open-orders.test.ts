// The open-orders store against an in-memory order server: what a full load asks and keeps, when
// the delta by watermark replaces it, and how one changed order is folded in or dropped.
import { beforeEach, describe, expect, it } from "vitest";
import { createShippedSession } from "../logic/shipped-session.js";
import type { ShopMeta } from "../logic/queue-fact-builder.js";
import { filterSignature, queueListState, resetQueueListState, type QueueListState } from "./list-state.js";
import { applyOpenOrderDelta, ensureOpenOrders, fetchOpenOrders, type OpenOrdersDeps } from "./open-orders.js";
import { openOrder, queueServer } from "./queue.fixture.js";

const SHOPS = new Map<string, ShopMeta>([
  ["shop-a", { name: "Shop A", orgId: "org-1", orgName: "Nord" }],
  ["shop-b", { name: "Shop B", orgId: "org-2", orgName: "Süd" }],
]);

function storeFor(server: ReturnType<typeof queueServer>, shipped = createShippedSession()): OpenOrdersDeps {
  return {
    api: server.api,
    loadOrder: async (id) => {
      const answer = await server.api.order(id).catch((error: { status?: number }) => {
        if (error.status === 404) return null;
        throw error;
      });
      return (answer?.data as never) ?? null;
    },
    shipped,
    shops: async () => SHOPS,
  };
}

let state: QueueListState;
beforeEach(() => {
  resetQueueListState();
  state = queueListState();
});

describe("full load", () => {
  it("pages until a short page, keeps only packable orders and takes the watermark from every row", async () => {
    const orders = Array.from({ length: 250 }, (_, n) => openOrder(n));
    // The newest row is not packable (already shipped) but still moves the watermark.
    orders[249] = openOrder(249, { fulfillment_status: "SHIPPED", updated_at: "2027-03-01T10:00:00.000+02:00" });
    orders.push(openOrder(300, { status: "CANCELLED" }));
    const server = queueServer(orders);
    const loaded = await fetchOpenOrders(storeFor(server), state);
    expect(server.listRequests().map((request) => request.query.get("page"))).toEqual(["1", "2", "3"]);
    expect(Object.fromEntries(server.listRequests()[0].query)).toEqual({
      status: "PENDING",
      hasShippingAddress: "true",
      perPage: "100",
      sortDir: "desc",
      page: "1",
    });
    expect(loaded.orders).toHaveLength(249);
    expect(loaded.orders[0].id).toBe("order-00000");
    expect(loaded.watermark).toBe("2027-03-01T10:00:00.000+02:00");
    expect(loaded.signature).toBe(filterSignature(state));
  });

  it("sends an empty shop scope nowhere and a long one in chunks of at most 500 characters", async () => {
    const manyShops = new Map(
      Array.from({ length: 40 }, (_, n) => [`shop-with-a-long-identifier-${String(n).padStart(3, "0")}`, { name: `S${n}`, orgId: "org-1", orgName: "Nord" }]),
    );
    const orders = [openOrder(1, { shop_id: "shop-with-a-long-identifier-000" }), openOrder(2, { shop_id: "shop-with-a-long-identifier-039" })];
    const server = queueServer(orders);
    const deps = { ...storeFor(server), shops: async () => manyShops };

    state.organizations = ["org-unknown"];
    expect((await fetchOpenOrders(deps, state)).orders).toEqual([]);
    expect(server.listRequests()).toEqual([]);

    state.organizations = ["org-1"];
    const loaded = await fetchOpenOrders(deps, state);
    const chunks = server.listRequests().map((request) => request.query.get("shop") ?? "");
    expect(chunks.length).toBeGreaterThan(1);
    expect(chunks.every((chunk) => chunk.length <= 500)).toBe(true);
    expect(chunks.join(",").split(",")).toHaveLength(40);
    expect(loaded.orders.map((order) => order.id)).toEqual(["order-00001", "order-00002"]);
  });

  it("asks for the article across all shops when an article filter is set", async () => {
    const server = queueServer([openOrder(1)]);
    state.shops = ["shop-b"];
    state.article = { code: "4006381333931", variantId: "var-1", sku: "SKU-1", label: "Stift" };
    await fetchOpenOrders(storeFor(server), state);
    const query = server.listRequests()[0].query;
    expect([query.get("variantId"), query.get("sku"), query.get("shop")]).toEqual(["var-1", "SKU-1", null]);
  });
});

describe("freshness", () => {
  it("uses a current list without asking, brings a stale one up by the delta, and falls back to a full load", async () => {
    const server = queueServer([openOrder(1), openOrder(2), openOrder(3)]);
    const deps = storeFor(server);
    await ensureOpenOrders(deps, state);
    const fullLoads = server.listRequests().length;

    await ensureOpenOrders(deps, state);
    expect(server.listRequests()).toHaveLength(fullLoads);

    // Order 2 was shipped elsewhere, order 4 is new: both seen by the unscoped delta query.
    server.orders[1] = { ...server.orders[1], status: "COMPLETED", fulfillment_status: "SHIPPED", updated_at: "2027-02-01T00:00:00.000Z" };
    server.orders.push(openOrder(4, { updated_at: "2027-02-01T00:00:01.000Z" }));
    state.loaded!.stale = true;
    const result = await ensureOpenOrders(deps, state);
    const delta = server.listRequests()[fullLoads].query;
    expect(delta.get("updatedSince")).toBe(openOrder(3).updated_at);
    expect(delta.get("status")).toBeNull();
    expect(result.full).toBe(false);
    // "at or after" the watermark: the newest row of the last load comes again and is touched too.
    expect([...result.touched].sort()).toEqual(["order-00002", "order-00003", "order-00004"]);
    expect(state.loaded!.orders.map((order) => order.id)).toEqual(["order-00001", "order-00003", "order-00004"]);
    expect(state.loaded!.stale).toBe(false);
    expect(state.loaded!.watermark).toBe("2027-02-01T00:00:01.000Z");

    // A failing delta is replaced by a full load.
    state.loaded!.stale = true;
    server.fault = (request) => (request.query.has("updatedSince") ? new Error("Netzwerkfehler: weg") : null);
    const before = server.listRequests().length;
    const again = await ensureOpenOrders(deps, state);
    expect(again.full).toBe(true);
    expect(
      server
        .listRequests()
        .slice(before + 1)
        .map((request) => request.query.get("status")),
    ).toEqual(["PENDING"]);
    expect(state.loaded).toBe(again.loaded);
  });

  it("drops orders shipped at this station from a current list", async () => {
    const shipped = createShippedSession();
    const server = queueServer([openOrder(1), openOrder(2)]);
    await ensureOpenOrders(storeFor(server, shipped), state);
    shipped.markOrderShipped("order-00001", {});
    const { loaded } = await ensureOpenOrders(storeFor(server, shipped), state);
    expect(loaded.orders.map((order) => order.id)).toEqual(["order-00002"]);
  });
});

describe("one changed order", () => {
  async function loadedWith(orders: ReturnType<typeof openOrder>[]) {
    const server = queueServer(orders);
    const deps = storeFor(server);
    await ensureOpenOrders(deps, state);
    return { server, deps };
  }

  it("replaces, appends in FIFO order and removes", async () => {
    const { server, deps } = await loadedWith([openOrder(1), openOrder(5)]);
    server.orders.push(openOrder(3));
    server.orders[0] = { ...server.orders[0], order_number: "#neu" };
    expect(await applyOpenOrderDelta(deps, state, "order-00003")).toBe("changed");
    expect(await applyOpenOrderDelta(deps, state, "order-00001")).toBe("changed");
    expect(state.loaded!.orders.map((order) => [order.id, order.order_number])).toEqual([
      ["order-00001", "#neu"],
      ["order-00003", "#1003"],
      ["order-00005", "#1005"],
    ]);
    server.orders[1] = { ...server.orders[1], fulfillment_status: "SHIPPED" };
    expect(await applyOpenOrderDelta(deps, state, "order-00005")).toBe("changed");
    expect(await applyOpenOrderDelta(deps, state, "order-99999")).toBe("unchanged");
    expect(state.loaded!.orders.map((order) => order.id)).toEqual(["order-00001", "order-00003"]);
  });

  it("marks the list stale when the order cannot be loaded, or comes without an id, or an article filter is set", async () => {
    const { deps } = await loadedWith([openOrder(1)]);
    const failing = { ...deps, loadOrder: async () => Promise.reject(new Error("Netzwerkfehler")) };
    expect(await applyOpenOrderDelta(failing, state, "order-00001")).toBe("stale");
    expect(state.loaded!.stale).toBe(true);
    // Nothing happens on a stale list until it is refreshed.
    expect(await applyOpenOrderDelta(deps, state, "order-00001")).toBe("unchanged");
    state.loaded!.stale = false;
    expect(await applyOpenOrderDelta(deps, state, "")).toBe("stale");
  });

  it("drops the answer when the filters changed while it was on its way", async () => {
    const { server, deps } = await loadedWith([openOrder(1)]);
    server.orders.push(openOrder(2));
    let answer!: () => void;
    const slow = { ...deps, loadOrder: (id: string) => new Promise<never>((resolve) => (answer = () => void deps.loadOrder(id).then(resolve as never))) };
    const pending = applyOpenOrderDelta(slow, state, "order-00002");
    state.shops = ["shop-b"];
    answer();
    expect(await pending).toBe("dropped");
    expect(state.loaded!.orders.map((order) => order.id)).toEqual(["order-00001"]);
  });
});
