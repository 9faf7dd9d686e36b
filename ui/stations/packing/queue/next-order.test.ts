// @vitest-environment happy-dom
// The next order after a shipment: the row below the last one in the list as drawn, the FIFO
// place of an order that left the list, and the way back to the list at its end.
import { beforeEach, describe, expect, it } from "vitest";
import { createApiOrderLoader } from "../../../core/net/order-loader.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { toOrderRecord } from "../logic/order-record.js";
import { queueListState, resetQueueListState } from "./list-state.js";
import { ALL_PACKED_TOAST, END_OF_LIST_TOAST, openNextOrder } from "./next-order.js";
import { openOrder, queueServer } from "./queue.fixture.js";
import { NO_STOCK } from "./queue-stock.js";

const SHOPS = { shops: [{ id: "shop-a", name: "Shop A", organization: { id: "org-1", name: "Nord" } }], pagination: { totalPages: 1 } };

let server: ReturnType<typeof queueServer>;
let navigations: Array<{ route: string; params?: Record<string, string> }>;

beforeEach(() => {
  resetQueueListState();
  document.body.replaceChildren();
  navigations = [];
  server = queueServer([openOrder(1), openOrder(2), openOrder(3)], {
    "GET /api/shops": () => SHOPS,
    "GET /api/orders/holds": () => ({ holds: [], reasons: [] }),
    "GET /api/orders/pack-skips": () => ({ skips: [] }),
  });
});

async function next(): Promise<void> {
  const loader = createApiOrderLoader(server.api);
  const ctx = {
    warehouse: null,
    warehouseId: "",
    navigate: async (route: string, options?: { params?: Record<string, string> }) => {
      navigations.push({ route, params: options?.params });
      return true;
    },
  } as unknown as ViewContext;
  await openNextOrder(ctx, { api: server.api, loadOrder: (id) => loader.load(id) as never, stock: () => NO_STOCK, now: () => Date.UTC(2027, 0, 2) });
}

const toastText = () => document.querySelector(".toast-message")?.textContent;

describe("next order", () => {
  it("opens the first order of the list when none was open, then the one below the last", async () => {
    queueListState().sort = "age";
    await next();
    expect(navigations.at(-1)).toEqual({ route: "pack", params: { orderId: "order-00001" } });
    await next();
    expect(navigations.at(-1)).toEqual({ route: "pack", params: { orderId: "order-00002" } });
  });

  it("continues after a shipped order at its FIFO place, and returns to the list at the end", async () => {
    const state = queueListState();
    state.sort = "age";
    state.lastOpenedId = "order-00002";
    state.lastOpenedOrder = toOrderRecord(openOrder(2));
    server.orders.splice(1, 1); // shipped: the server lists it no more
    await next();
    expect(navigations.at(-1)).toEqual({ route: "pack", params: { orderId: "order-00003" } });
    server.orders.splice(1, 1);
    state.loaded!.stale = true;
    await next();
    expect(navigations.at(-1)).toEqual({ route: "pack", params: undefined });
    expect(toastText()).toBe(END_OF_LIST_TOAST);
  });

  it("says everything is packed when the queue is empty", async () => {
    server.orders.length = 0;
    await next();
    expect(navigations).toEqual([{ route: "pack", params: undefined }]);
    expect(toastText()).toBe(ALL_PACKED_TOAST);
  });
});
