// @vitest-environment happy-dom
// The pack view's wiring: nothing it started outlives it, an answer that arrives after it was left
// changes nothing, and scans whose lookups overlap are both counted.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import type { Release } from "../../../core/kit/logic/release.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { openOrder, queueServer, type Sent } from "../queue/queue.fixture.js";
import { mountPackView, uncheckedBanner } from "./pack-view.js";

const FOOD = "0a1b2c3d-0000-4000-8000-000000000001";
const BONE = "0a1b2c3d-0000-4000-8000-000000000002";
const FOOD_EAN = "4260000000011";
const VARIANTS = [
  { id: FOOD, sku: "HF-10", barcode: FOOD_EAN, product_id: "0b1b2c3d-0000-4000-8000-000000000001" },
  { id: BONE, sku: "KS-03", barcode: "4260000000028", product_id: "0b1b2c3d-0000-4000-8000-000000000002" },
];

let root: HTMLElement;
let teardown: Release | null;
let leaks: LeakWatch;
let navigations: string[];
let beeps: string[];
/** Search answers held back per code until released. */
let held: Map<string, (() => void) | null>;
let failNextSearch: boolean;
let server: ReturnType<typeof queueServer>;

const settle = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(check: () => boolean, what: string): Promise<void> {
  for (let i = 0; i < 200 && !check(); i += 1) await settle(5);
  if (!check()) throw new Error(`never happened: ${what}`);
}

/** The server's search: a part of SKU or barcode, any case. */
function search(request: Sent): unknown {
  const code = (request.query.get("search") ?? "").toLowerCase();
  if (failNextSearch) {
    failNextSearch = false;
    return new Error("Netzwerkfehler: weg");
  }
  const answer = { items: VARIANTS.filter((variant) => `${variant.sku} ${variant.barcode}`.toLowerCase().includes(code)) };
  if (!held.has(code)) return answer;
  return new Promise((resolve) => held.set(code, () => resolve(answer)));
}

beforeEach(() => {
  document.body.replaceChildren();
  root = document.body.appendChild(document.createElement("main"));
  navigations = [];
  beeps = [];
  held = new Map();
  failNextSearch = false;
  const order = openOrder(7, {
    fulfillments: [],
    line_items: JSON.stringify([
      { id: "l1", sku: "HF-10", title: "Hundefutter", quantity: 2, variant_id: FOOD },
      { id: "l2", sku: "KS-03", title: "Kauknochen", quantity: 1, variant_id: BONE },
    ]),
  });
  server = queueServer([order], {
    "GET /api/orders/holds": () => ({ holds: [], reasons: [] }),
    "GET /api/product-variants": search,
  });
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    void teardown?.();
    teardown = null;
    await settle(20);
    expect(leaks.leftovers(root)).toEqual([]);
  } finally {
    leaks.stop();
  }
});

function mount(): void {
  const ctx = {
    params: { orderId: "order-00007" },
    warehouseId: "",
    warehouse: null,
    navigate: async (route: string) => {
      navigations.push(route);
      return true;
    },
  } as unknown as ViewContext;
  teardown = mountPackView(root, ctx, { api: server.api, now: () => Date.UTC(2027, 0, 2), beep: (kind) => void beeps.push(kind), openNext: async () => {} });
}

const lineQuantities = () => [...root.querySelectorAll(".pack-line-qty")].map((cell) => cell.textContent);
const banner = () => root.querySelector<HTMLElement>(".pack-banner")!;

function scan(code: string): void {
  const field = root.querySelector<HTMLInputElement>(".pack-scan-input")!;
  field.value = code;
  field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
}

async function opened(): Promise<void> {
  mount();
  await until(() => lineQuantities().length === 2, "the checklist");
}

describe("pack view", () => {
  it("counts two scans whose lookups overlap, the slow one after the fast one", async () => {
    await opened();
    // The EAN is not on the line: the scan waits for the server to name its variant.
    held.set(FOOD_EAN, null);
    scan(FOOD_EAN);
    await until(() => Boolean(held.get(FOOD_EAN)), "the held lookup");
    scan("KS-03");
    await until(() => lineQuantities()[1] === "1/1", "the fast scan");
    held.get(FOOD_EAN)!();
    await until(() => lineQuantities()[0] === "1/2", "the slow scan");
    expect(beeps).toEqual(["ok", "ok"]);
    expect(root.querySelector(".pack-progress")!.textContent).toBe("Fortschritt 2/3 (67%)");
  });

  it("says an article whose lookup got no answer could not be checked, and ticks it on the next scan", async () => {
    await opened();
    failNextSearch = true;
    scan(FOOD_EAN);
    await until(() => !banner().hidden, "the banner");
    expect(banner().textContent).toBe(uncheckedBanner(FOOD_EAN));
    expect(root.querySelector(".pack-problem")!.classList.contains("is-alert")).toBe(false);
    scan(FOOD_EAN);
    await until(() => lineQuantities()[0] === "1/2", "the tick");
    expect(banner().hidden).toBe(true);
    expect(beeps).toEqual(["error", "ok"]);
  });

  it("a foreign code turns the problem button red and names the code", async () => {
    await opened();
    scan("XYZ-1");
    await until(() => !banner().hidden, "the banner");
    expect(banner().textContent).toBe("✗ Falscher Artikel: kein Code „XYZ-1“ in diesem Auftrag.");
    const problem = root.querySelector<HTMLElement>(".pack-problem")!;
    expect([problem.classList.contains("is-alert"), problem.title]).toEqual([true, "Abweichung „XYZ-1“ als Problem melden"]);
  });

  it("drops the order that arrives after the view was left, and starts nothing", async () => {
    let answer: () => void = () => {};
    const detail = server.orders[0];
    const slow = queueServer([], {
      "GET /api/orders/order-00007": () => new Promise((resolve) => (answer = () => resolve(detail))),
      "GET /api/orders/holds": () => ({ holds: [], reasons: [] }),
    });
    server = slow;
    mount();
    await until(() => slow.sent.some((request) => request.path === "/api/orders/order-00007"), "the detail request");
    void teardown?.();
    teardown = null;
    const before = root.innerHTML;
    answer();
    await settle(30);
    expect(root.innerHTML).toBe(before);
    expect(navigations).toEqual([]);
    expect(slow.sent.filter((request) => request.path !== "/api/orders/order-00007")).toEqual([]);
  });

  it("in the read-only view locks the scan field and counts nothing", async () => {
    const ctx = {
      params: { orderId: "order-00007", mode: "readonly" },
      warehouseId: "",
      warehouse: null,
      navigate: async (route: string) => void navigations.push(route),
    } as unknown as ViewContext;
    teardown = mountPackView(root, ctx, { api: server.api, now: () => Date.UTC(2027, 0, 2), beep: (kind) => void beeps.push(kind), openNext: async () => {} });
    await until(() => lineQuantities().length === 2, "the checklist");
    const field = root.querySelector<HTMLInputElement>(".pack-scan-input")!;
    expect([field.disabled, field.placeholder]).toEqual([true, "Scannen im Archiv gesperrt"]);
    expect(root.querySelector(".pack-readonly-banner")!.textContent).toBe(
      "Versendeter Auftrag — Änderungen gesperrt. Nur Versandlabel-Nachdruck ist verfügbar.",
    );
    expect([...root.querySelectorAll<HTMLButtonElement>(".pack-count, .pack-line-check input")].every((control) => control.disabled)).toBe(true);
    window.dispatchEvent(new CustomEvent("wms-scan", { detail: "HF-10" }));
    await settle(20);
    expect(lineQuantities()).toEqual(["0/2", "0/1"]);
    expect(server.sent.some((request) => request.query.get("search") === "HF-10")).toBe(false);
  });
});
