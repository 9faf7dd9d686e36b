// @vitest-environment happy-dom
// The archive view on a page with an in-memory order list: who sees money, what a failed load
// shows, the default view drawn from the cache at once and reconciled silently (a partly shipped
// order arrives with the minute's reconcile), the article filter's answers, and nothing left
// running after the view is left.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Api } from "../../../core/api/api.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import type { Release } from "../../../core/kit/logic/release.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import type { OrderRecord } from "../logic/order-record.js";
import { ARTICLE_DEBOUNCE_MS } from "./archive-article.js";
import { mountArchiveView, RECONCILE_MS, type ArchiveViewDeps } from "./archive-view.js";
import { createArchiveCache, type ArchiveCache } from "./logic/archive-cache.js";
import { freshArchiveViewState, type ArchiveViewState } from "./logic/archive-view-state.js";

const NOW = new Date(2024, 4, 10, 12, 0).getTime();
const today = (minute: number) => new Date(2024, 4, 10, 9, minute).toISOString();
const shipped = (n: number, fields: Partial<OrderRecord> = {}): OrderRecord => ({
  id: `order-${n}`,
  order_number: `#${n}`,
  status: "COMPLETED",
  fulfillment_status: "SHIPPED",
  shipped_at: today(n),
  total_price: "12.50",
  currency: "EUR",
  fulfillments: JSON.stringify([{ tracking_number: `T${n}` }]) as never,
  ...fields,
});

let root: HTMLElement;
let teardown: Release | null;
let leaks: LeakWatch;
let orders: OrderRecord[];
let variants: unknown[];
let failLists: boolean;
let listCalls: number;
let cache: ArchiveCache;
let state: ArchiveViewState;
let navigations: Array<{ route: string; params?: Record<string, string> }>;

const fakeApi = {
  async orders(query: Record<string, string>) {
    listCalls += 1;
    if (failLists) throw new Error("offline");
    const page = Number(query.page);
    return { success: true, data: { orders: orders.slice((page - 1) * 100, page * 100) } };
  },
  async variants() {
    return { success: true, data: { items: variants } };
  },
} as unknown as Api;

beforeEach(() => {
  document.body.replaceChildren();
  root = document.body.appendChild(document.createElement("main"));
  teardown = null;
  orders = [shipped(1), shipped(2)];
  variants = [];
  failLists = false;
  listCalls = 0;
  cache = createArchiveCache({ loadOrder: async () => null, now: () => NOW });
  state = freshArchiveViewState();
  navigations = [];
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    void teardown?.();
    vi.useRealTimers();
    await settle(20);
    expect(leaks.leftovers(root)).toEqual([]);
  } finally {
    leaks.stop();
  }
});

/** Leaves the mounted view as the shell does: its release, then an empty content area. */
function leave(): void {
  void teardown?.();
  teardown = null;
  root.replaceChildren();
}

function mount(role?: string): void {
  const deps: ArchiveViewDeps = { api: fakeApi, cache, state: () => state, follow: () => {}, now: () => NOW };
  const ctx = {
    params: {},
    tenant: { id: "t-1", ...(role === undefined ? {} : { role }) },
    navigate: async (route: string, options?: { params?: Record<string, string> }) => {
      navigations.push({ route, params: options?.params });
      return true;
    },
  } as unknown as ViewContext;
  teardown = mountArchiveView(root, ctx, deps);
}

const settle = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));
const numbers = () => [...root.querySelectorAll(".archive-number")].map((cell) => cell.textContent);
const heads = () => [...root.querySelectorAll(".archive-table th")].map((cell) => cell.textContent);
const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);
async function until(check: () => boolean, what: string): Promise<void> {
  for (let i = 0; i < 100 && !check(); i += 1) await settle(5);
  if (!check()) throw new Error(`never happened: ${what}`);
}

describe("the archive view", () => {
  it.each<[string, string | undefined, boolean]>([
    ["owner", "owner", true],
    ["admin", "admin", true],
    ["packer (member)", "member", false],
    ["role 'user'", "user", false],
    ["no role", undefined, false],
  ])("'Summe' and the wave proposals: %s", async (_, role, manager) => {
    mount(role);
    await until(() => numbers().length === 2, "rows drawn");
    expect(heads().includes("Summe")).toBe(manager);
    expect(root.querySelector(".archive-total") !== null).toBe(manager);
    expect(root.querySelector(".archive-waves") !== null).toBe(manager);
  });

  it("opens a row read-only with the archive as the way back", async () => {
    mount();
    await until(() => numbers().length === 2, "rows drawn");
    expect(numbers()).toEqual(["#2", "#1"]);
    root.querySelector<HTMLElement>(".archive-row")!.click();
    expect(navigations).toEqual([{ route: "pack", params: { orderId: "order-2", mode: "readonly", returnRoute: "orders" } }]);
  });

  it("a failed visible load says so; a failed silent one keeps the rows", async () => {
    failLists = true;
    mount();
    await until(() => toasts().length > 0, "toast shown");
    expect(toasts()[0]).toContain("Aufträge");
    expect(toasts()[0]).toContain("Versandarchiv konnte nicht geladen werden.");
    leave();

    failLists = false;
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    mount();
    await until(() => numbers().length === 2, "rows drawn");
    failLists = true;
    const loads = listCalls;
    vi.advanceTimersByTime(RECONCILE_MS);
    await until(() => listCalls === loads + 1, "silent reconcile");
    await settle(10);
    expect(numbers()).toEqual(["#2", "#1"]);
    expect(toasts()).toHaveLength(1);
  });

  it("draws the cached default view at once; the partly shipped order comes with the minute's silent reconcile", async () => {
    mount();
    await until(() => numbers().length === 2, "rows drawn");
    leave();
    const loadsBefore = listCalls;

    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    mount();
    // From the cache, before any answer: no loading line.
    expect(numbers()).toEqual(["#2", "#1"]);
    expect(root.querySelector(".loading")).toBeNull();
    await until(() => listCalls === loadsBefore + 1, "silent reconcile");

    orders = [
      shipped(3, { status: "PENDING", fulfillment_status: "PARTIALLY_SHIPPED", shipped_at: null, fulfillments: [{ shipped_at: today(30) }] }),
      ...orders,
    ];
    // The single-order path only marks the cache stale: it does not place an order new to it.
    expect(await cache.orderChanged("order-3")).toEqual({ kind: "none" });
    expect(numbers()).toEqual(["#2", "#1"]);
    vi.advanceTimersByTime(RECONCILE_MS);
    await until(() => numbers().length === 3, "reconciled");
    expect(numbers()).toEqual(["#3", "#2", "#1"]);
    expect([...root.querySelectorAll(".archive-tile-value")].map((tile) => tile.textContent)).toEqual(["3", "2", "1", "2"]);
  });

  it.each<[string, unknown[], string]>([
    ["no hit", [], "Kein Artikel zu „SPS“ gefunden."],
    [
      "several hits, none exactly",
      [
        { id: "v1", sku: "SPS-6" },
        { id: "v2", sku: "SPS-12" },
      ],
      "Kein eindeutiger Artikel zu „SPS“ (2 Treffer) — bitte genauer scannen.",
    ],
  ])("an article code without a unique variant warns: %s", async (_, hits, message) => {
    variants = hits;
    mount();
    await until(() => numbers().length === 2, "rows drawn");
    const field = root.querySelector<HTMLInputElement>(".archive-article-input")!;
    field.value = "SPS";
    field.dispatchEvent(new Event("input"));
    await settle(ARTICLE_DEBOUNCE_MS + 50);
    expect(toasts()).toEqual([expect.stringContaining(message)]);
    expect(state.article).toBeNull();
  });

  it("a scanned article narrows the list on page 1 and fills the field", async () => {
    state.page = 2;
    variants = [{ id: "v1", sku: "SPS-6", barcode: "4006381333979", product_title: "Spülschwämme 6er" }];
    mount();
    await until(() => numbers().length === 2, "rows drawn");
    window.dispatchEvent(new CustomEvent("wms-scan", { detail: "4006381333979" }));
    await until(() => state.article !== null, "filter set");
    expect(state.article).toEqual({ code: "4006381333979", variantId: "v1", sku: "SPS-6", label: "Spülschwämme 6er" });
    expect(state.page).toBe(1);
    expect(root.querySelector<HTMLInputElement>(".archive-article-input")!.value).toBe("4006381333979");
    await until(() => root.querySelector(".archive-article-hits")?.textContent === "2 Treffer", "bar drawn");
  });
});
