// @vitest-environment happy-dom
// The pipeline of one list keeps its stages between draws. After every kind of change the app
// makes to its sources, what it draws must equal what a fresh pipeline computes: a kept stage
// must never serve stale counts, options or rows.
import { beforeEach, describe, expect, it } from "vitest";
import { deviceStore } from "../../../core/storage/device-store.js";
import { toOrderRecord, type OrderRecord } from "../logic/order-record.js";
import type { ShopMeta } from "../logic/queue-fact-builder.js";
import type { StockVerdictLevel } from "../logic/queue-fact.js";
import { QUEUE_DEVICE_KEYS } from "../logic/queue-texts.js";
import type { HoldsState } from "./holds-loader.js";
import { queueListState, resetQueueListState } from "./list-state.js";
import { openOrder } from "./queue.fixture.js";
import { createQueuePipeline, type QueuePipeline, type QueueSources } from "./queue-pipeline.js";
import { NO_STOCK, type QueueStock } from "./queue-stock.js";

const NOW = Date.UTC(2027, 0, 2);
const address = (country: string) => JSON.stringify({ name: "Erika Muster", address1: "Hauptstr. 1", zip: "20095", city: "Hamburg", country_code: country });

function record(n: number, change: Parameters<typeof openOrder>[1] = {}): OrderRecord {
  return toOrderRecord(openOrder(n, change))!;
}

/** A stock service whose levels the test sets; like the real one, every change moves its version. */
function fakeStock() {
  const levels = new Map<string, StockVerdictLevel>();
  let version = 0;
  const stock: QueueStock = {
    ...NO_STOCK,
    enabled: true,
    levelOf: (id) => levels.get(id) ?? null,
    routeBinOf: (id) => (levels.has(id) ? `A-${id.slice(-2)}` : null),
    version: () => version,
  };
  return {
    stock,
    set(id: string, level: StockVerdictLevel) {
      levels.set(id, level);
      version += 1;
    },
  };
}

let sources: QueueSources;
let stock: ReturnType<typeof fakeStock>;

beforeEach(() => {
  localStorage.clear();
  resetQueueListState();
  stock = fakeStock();
  const holds: HoldsState = { available: true, holds: new Map(), reasons: [], skips: new Map() };
  const shops = new Map<string, ShopMeta>([["shop-a", { name: "Shop A", orgId: "org-1", orgName: "Nord" }]]);
  const state = queueListState();
  const orders = Array.from({ length: 12 }, (_, n) =>
    record(n, {
      shipping_address: address(n % 3 === 0 ? "AT" : "DE"),
      fulfillment_status: n === 5 ? "PARTIALLY_SHIPPED" : "UNSHIPPED",
      ...(n % 4 === 0
        ? {
            line_items: JSON.stringify([
              { sku: "A", quantity: 1 },
              { sku: "B", quantity: 2 },
            ]),
          }
        : {}),
    }),
  );
  state.loaded = { orders, signature: "", watermark: null, stale: false };
  sources = { state, shops, holds, stock: stock.stock };
});

/** What the start view draws from a pipeline result. */
function drawn(result: QueuePipeline) {
  const { model } = result;
  return {
    base: result.base.map((order) => order.id),
    partialsPresent: result.partialsPresent,
    counts: model.counts,
    options: model.options,
    chips: model.chips,
    visible: model.visible.map((fact) => [fact.id, fact.held !== null, fact.skips, fact.stock, fact.country, fact.channel]),
    countTag: model.countTag,
    emptyMessage: model.emptyMessage,
  };
}

const replaceOrder = (n: number, change: Parameters<typeof openOrder>[1]) => {
  const loaded = sources.state.loaded!;
  loaded.orders = loaded.orders.map((order) => (order.id === openOrder(n).id ? record(n, change) : order));
};

describe("kept pipeline stages", () => {
  it.each<[string, () => void]>([
    ["an order_changed event moves an order abroad (facet counts)", () => replaceOrder(1, { shipping_address: address("CH") })],
    ["an order shipped elsewhere leaves the list", () => (sources.state.loaded!.orders = sources.state.loaded!.orders.slice(1))],
    ["the last partial shipment is shipped in full", () => replaceOrder(5, { fulfillment_status: "UNSHIPPED" })],
    [
      "a hold set at another station",
      () => (sources.holds.holds = new Map([["order-00002", { id: "h1", orderId: "order-00002", reasonCode: "X", note: "", heldByUserId: "u", heldAt: "" }]])),
    ],
    ["skip counts loaded again", () => (sources.holds.skips = new Map([["order-00003", 2]]))],
    ["a stock level resolved in the background", () => stock.set("order-00004", "none")],
    ["the shop list loaded again under another name", () => (sources.shops = new Map([["shop-a", { name: "Shop Nord", orgId: "org-1", orgName: "Nord" }]]))],
    ["partial shipments hidden", () => deviceStore.set(QUEUE_DEVICE_KEYS.partialHidden, "1")],
    ["a search typed", () => (sources.state.query = "#1007")],
    ["a facet value chosen", () => (sources.state.facets = { zone: ["eu"] })],
    ["a quick filter chosen", () => (sources.state.segment = "multi")],
    ["a sort chosen", () => (sources.state.sort = "bin")],
  ])("%s", (_change, change) => {
    const run = createQueuePipeline();
    const before = drawn(run(sources, NOW));
    change();
    const after = drawn(run(sources, NOW));
    expect(after).toEqual(drawn(createQueuePipeline()(sources, NOW)));
    expect(after).not.toEqual(before);
  });
});
