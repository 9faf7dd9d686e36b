// @vitest-environment happy-dom
// The start view mounted on a page with an in-memory order server: it draws only a window of the
// list, opens a scanned order without asking the server, follows events per order, marks the list
// stale on a reconnect, and leaves nothing running when it is left.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import type { Release } from "../../../core/kit/logic/release.js";
import { dispatchStationScan } from "../../../core/scanner/scan-events.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import type { ConnectionState } from "../../../core/events/event-types.js";
import { createApiOrderLoader } from "../../../core/net/order-loader.js";
import { ROW_BUFFER } from "../logic/queue-window.js";
import { WAREHOUSE_OFFER_PARAM } from "../stock/index.js";
import { queueListState, resetQueueListState } from "./list-state.js";
import { openOrder, queueServer } from "./queue.fixture.js";
import { NO_STOCK } from "./queue-stock.js";
import { mountStartView, type StartViewDeps } from "./start-view.js";

const SHOPS_ANSWER = { shops: [{ id: "shop-a", name: "Shop A", organization: { id: "org-1", name: "Nord" } }], pagination: { totalPages: 1 } };

function fakeEvents() {
  const handlers = new Map<string, Set<(payload: never) => void>>();
  let status: ConnectionState | null = null;
  return {
    get status() {
      return status;
    },
    on(name: string, handler: (payload: never) => void): Release {
      const set = handlers.get(name) ?? new Set();
      handlers.set(name, set.add(handler));
      return () => void set.delete(handler);
    },
    emit(name: string, payload: unknown) {
      if (name === "status") status = payload as ConnectionState;
      for (const handler of handlers.get(name) ?? []) handler(payload as never);
    },
    listeners: () => [...handlers.values()].reduce((sum, set) => sum + set.size, 0),
  };
}

let root: HTMLElement;
let teardown: Release | null;
let leaks: LeakWatch;
let navigations: Array<{ route: string; params?: Record<string, string> }>;
let navCount: number | null;
let server: ReturnType<typeof queueServer>;
let events: ReturnType<typeof fakeEvents>;

beforeEach(() => {
  localStorage.clear();
  resetQueueListState();
  document.body.replaceChildren();
  root = document.body.appendChild(document.createElement("main"));
  teardown = null;
  navigations = [];
  navCount = null;
  events = fakeEvents();
  server = queueServer(
    Array.from({ length: 120 }, (_, n) => openOrder(n)),
    { "GET /api/shops": () => SHOPS_ANSWER, "GET /api/orders/holds": () => ({ holds: [], reasons: [] }), "GET /api/orders/pack-skips": () => ({ skips: [] }) },
  );
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    void teardown?.();
    await settle(200);
    expect(leaks.leftovers(root)).toEqual([]);
    expect(events.listeners()).toBe(0);
  } finally {
    leaks.stop();
  }
});

function mount(): void {
  const loader = createApiOrderLoader(server.api);
  const deps: StartViewDeps = {
    api: server.api,
    loadOrder: (id) => loader.load(id) as never,
    events,
    stock: () => NO_STOCK,
    now: () => Date.UTC(2027, 0, 2),
  };
  const ctx = {
    params: {},
    warehouse: null,
    warehouseId: "",
    navigate: async (route: string, options?: { params?: Record<string, string> }) => {
      navigations.push({ route, params: options?.params });
      return true;
    },
    setNavCount: (_route: string, count: number | null) => void (navCount = count),
  } as unknown as ViewContext;
  teardown = mountStartView(root, ctx, deps);
}

const settle = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));
const rows = () => [...root.querySelectorAll<HTMLElement>(".queue-rows .queue-row")];
async function until(check: () => boolean, what: string): Promise<void> {
  for (let i = 0; i < 100 && !check(); i += 1) await settle(10);
  if (!check()) throw new Error(`never happened: ${what}`);
}

describe("start view", () => {
  it("loads every open order, draws only a window of rows and gives the count to the sidebar", async () => {
    mount();
    await until(() => rows().length > 0, "rows drawn");
    // A box the page has not measured shows the top rows: one visible plus the buffer below.
    expect(rows()).toHaveLength(1 + ROW_BUFFER);
    expect(navCount).toBe(120);
    expect(root.querySelector(".queue-footer")!.textContent).toContain("Alle 120 Aufträge geladen");
    expect(root.querySelector(".queue-count-tag")!.textContent).toBe("120 versandbereit");
  });

  it("opens a scanned order number that is loaded without asking the server", async () => {
    mount();
    await until(() => rows().length > 0, "rows drawn");
    const before = server.sent.length;
    dispatchStationScan("#1007");
    await settle(10);
    expect(server.sent.slice(before)).toEqual([]);
    // The pack view is asked for the warehouse offer: the list no longer waits for it.
    expect(navigations).toEqual([{ route: "pack", params: { orderId: "order-00007", [WAREHOUSE_OFFER_PARAM]: "1" } }]);
    expect(queueListState().lastOpenedId).toBe("order-00007");
  });

  it("removes an order that was shipped elsewhere when its event comes, without a new list load", async () => {
    mount();
    await until(() => rows().length > 0, "rows drawn");
    const listLoads = server.listRequests().filter((request) => request.query.get("status") === "PENDING").length;
    server.orders[0] = { ...server.orders[0], fulfillment_status: "SHIPPED" };
    events.emit("order_changed", { type: "order_changed", entityId: "order-00000" });
    await until(() => navCount === 119, "count down to 119");
    expect(root.querySelector('[data-order-id="order-00000"]')).toBeNull();
    expect(server.listRequests().filter((request) => request.query.get("status") === "PENDING")).toHaveLength(listLoads);
    expect(server.listRequests().at(-1)!.query.get("ids")).toBe("order-00000");
  });

  it("keeps the filter panel's counts current when an event moves an order to another destination", async () => {
    mount();
    await until(() => rows().length > 0, "rows drawn");
    (root.querySelector(".queue-filter-toggle") as HTMLButtonElement).click();
    const zones = () =>
      [...root.querySelectorAll('.queue-facet[data-facet="zone"] .queue-facet-option')].map((option) => [
        option.children[1].textContent,
        option.querySelector(".queue-facet-count")!.textContent,
      ]);
    expect(zones()).toEqual([["Inland", "120"]]);
    server.orders[3] = {
      ...server.orders[3],
      shipping_address: JSON.stringify({ name: "Anna", address1: "Ring 1", zip: "1010", city: "Wien", country_code: "AT" }),
    };
    events.emit("order_changed", { type: "order_changed", entityId: "order-00003" });
    await until(() => zones().length === 2, "a second zone");
    expect(zones()).toEqual([
      ["Inland", "119"],
      ["EU", "1"],
    ]);
    // Choosing it narrows the list to that order, and the counts of the other facets follow.
    root.querySelectorAll<HTMLInputElement>('.queue-facet[data-facet="zone"] input')[1].click();
    expect(rows().map((row) => row.dataset.orderId)).toEqual(["order-00003"]);
    expect(root.querySelector(".queue-count-tag")!.textContent).toBe("1/120 gefiltert");
    expect(root.querySelector('.queue-facet[data-facet="country"] .queue-facet-option')!.textContent).toBe("AT1");
  });

  it("marks the list stale on a reconnect, so the next showing asks for the changes since the watermark", async () => {
    events.emit("status", "on");
    mount();
    await until(() => rows().length > 0, "rows drawn");
    events.emit("status", "err");
    events.emit("status", "on");
    expect(queueListState().loaded!.stale).toBe(true);
    void teardown?.();
    mount();
    await until(() => server.listRequests().some((request) => request.query.has("updatedSince")), "delta query");
    await until(() => queueListState().loaded!.stale === false, "fresh again");
  });

  it("catches up on a change made while another view showed, from the kept list and the changes since its watermark", async () => {
    mount();
    await until(() => rows().length > 0, "rows drawn");
    void teardown?.();
    teardown = null;
    server.orders[0] = { ...server.orders[0], fulfillment_status: "SHIPPED", updated_at: "2027-01-03T00:00:00Z" };
    const listLoads = server.listRequests().filter((request) => request.query.get("status") === "PENDING").length;
    mount();
    await until(() => navCount === 119, "count down to 119");
    expect(root.querySelector('[data-order-id="order-00000"]')).toBeNull();
    expect(server.listRequests().filter((request) => request.query.get("status") === "PENDING")).toHaveLength(listLoads);
    expect(server.listRequests().some((request) => request.query.has("updatedSince"))).toBe(true);
  });
});
