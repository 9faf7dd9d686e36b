// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../../core/deferred.fixture.js";
import { closeAllModals } from "../../../core/kit/index.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import type { OrderRecord } from "../logic/order-record.js";
import { createPackStock, type PackStockOptions } from "./pack-stock.js";
import type { StockServer } from "./stock-server.js";

const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, "0")}`;
const V1 = id(1);
const V2 = id(2);
const V3 = id(3);
const SET = id(100);
const COMPONENT = id(101);

const position = (warehouseId: string, binCode: string, quantity: number, stockStateCode = "AVAILABLE") => ({
  warehouseId,
  binCode,
  quantity,
  stockStateCode,
  state: { supplyStage: "ON_HAND" },
});

/** V1: 5 here, on a packing-zone and a rack bin; V2: 1 here, 4 in Lager Süd; V3: only in Lager Süd. */
const POSITIONS: Record<string, object[]> = {
  [V1]: [position("W1", "EGPZ-01", 2), position("W1", "EGRE-10", 3)],
  [V2]: [position("W1", "A-05", 1), position("W2", "S-01", 4)],
  [V3]: [position("W2", "S-02", 9)],
};

type Line = Record<string, unknown>;
const order = (orderId: string, ...lines: Line[]) => ({ id: orderId, order_number: `#${orderId}`, line_items: lines }) as unknown as OrderRecord;
const line = (variantId: string, quantity: number, extra: Line = {}) => ({ variant_id: variantId, quantity, sku: `SKU-${variantId.slice(-1)}`, ...extra });

function fakeServer(positions = POSITIONS) {
  const open: Array<{ variantId: string; signal?: AbortSignal; answer: ReturnType<typeof deferred<unknown>> }> = [];
  let held = false;
  const calls = {
    variantPositions: vi.fn((variantId: string, _warehouseId?: string | null, opts?: { signal?: AbortSignal }) => {
      const answer = deferred<unknown>();
      open.push({ variantId, signal: opts?.signal, answer });
      if (!held) release();
      return answer.promise;
    }),
    productSetItems: vi.fn(async (productId: string) => ({
      success: true,
      data: { productSetItems: productId === SET ? [{ item_id: COMPONENT, quantity: 3, item_variant_id: V1 }] : [] },
    })),
    variants: vi.fn(async (query?: Record<string, string | undefined>) => {
      if (query?.product_id === COMPONENT) return { success: true, data: { items: [{ id: V1, product_id: COMPONENT }] } };
      if (query?.search === "set-1") return { success: true, data: { items: [{ id: id(50), sku: "SET-1", product_id: SET }] } };
      return { success: true, data: { items: [] } };
    }),
    variantBarcodes: vi.fn(async () => ({ success: true, data: { barcodes: [] } })),
  };
  function release(): void {
    for (const request of open.splice(0)) {
      const rows = positions[request.variantId];
      if (rows) request.answer.resolve({ success: true, data: { positions: rows } });
      else request.answer.reject(new Error("Serverfehler"));
    }
  }
  const server: StockServer = {
    calls,
    warehouses: async () => [
      { id: "W1", shipper_name: "Lager Nord" },
      { id: "W2", shipper_name: "Lager Süd" },
    ],
  };
  return {
    server,
    calls,
    /** Keeps answers back until `release`. */
    hold() {
      held = true;
    },
    release,
    inFlight: () => open.length,
    signals: () => open.map((request) => request.signal),
  };
}

let leaks: LeakWatch;
let life: Lifetime;
beforeEach(() => {
  document.body.replaceChildren();
  leaks = watchLeaks();
  life = createLifetime();
});
afterEach(async () => {
  try {
    life.release();
    closeAllModals();
    await settle();
    expect(leaks.leftovers()).toEqual([]);
  } finally {
    leaks.stop();
  }
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
function stockFor(fake = fakeServer(), options: Partial<PackStockOptions> = {}) {
  return createPackStock({ warehouseId: "W1", warehouseLabel: "Lager Nord", lifetime: life, server: fake.server, ...options });
}

describe("order verdicts", () => {
  it.each([
    ["fully here", [line(V1, 2)], "ok", [], "EGRE-10"],
    ["short here, more in another warehouse", [line(V2, 3)], "elsewhere", ["Lager Süd"], "A-05"],
    ["short here, nothing elsewhere", [line(V1, 6)], "none", [], "EGRE-10"],
    ["the lookup failed", [line(id(9), 1)], "unknown", [], null],
    ["one line covered, one without a variant", [line(V1, 1), { sku: "FREMD", quantity: 1 }], "unknown", [], "EGRE-10"],
    [
      "a set line of 2 whose component needs 3 per set: 6 of the component's 5",
      [line(id(60), 2, { product_id: SET, product: { id: SET, is_set: true } })],
      "none",
      [],
      "EGRE-10",
    ],
    ["a set line found by its code", [{ sku: "SET-1", quantity: 1 }], "ok", [], "EGRE-10"],
  ])("%s", async (_case, lines, level, others, routeBin) => {
    const stock = stockFor();
    const verdict = await stock.loadOrderStockVerdict(order("o1", ...lines));
    expect([verdict.level, verdict.otherWarehouses.map((entry) => entry.label), verdict.routeBin]).toEqual([level, others, routeBin]);
    expect([stock.levelOf("o1"), stock.routeBinOf("o1")]).toEqual([level, routeBin]);
  });

  it("asks once per variant for all orders, also while the first request is in flight", async () => {
    const fake = fakeServer();
    fake.hold();
    const stock = stockFor(fake);
    const both = Promise.all([stock.loadOrderStockVerdict(order("o1", line(V1, 1))), stock.loadOrderStockVerdict(order("o2", line(V1, 2), line(V2, 1)))]);
    await settle();
    fake.release();
    await settle();
    fake.release();
    expect((await both).map((verdict) => verdict.level)).toEqual(["ok", "ok"]);
    expect(fake.calls.variantPositions.mock.calls.map(([variantId]) => variantId)).toEqual([V1, V2]);
  });

  it("without a station warehouse every level is unknown and nothing is asked", async () => {
    const fake = fakeServer();
    const stock = stockFor(fake, { warehouseId: "" });
    expect((await stock.loadOrderStockVerdict(order("o1", line(V1, 1)))).level).toBe("unknown");
    expect(stock.levelOf("o1")).toBe("unknown");
    expect(fake.calls.variantPositions).not.toHaveBeenCalled();
  });
});

describe("background pass", () => {
  const orders = [1, 2, 3, 4, 5].map((n) => order(`o${n}`, line(id(n), 1)));
  const many = Object.fromEntries([1, 2, 3, 4, 5].map((n) => [id(n), [position("W1", `A-0${n}`, 1)]]));

  it("looks up at most three at a time, and only the newest pass reports, once", async () => {
    const fake = fakeServer(many);
    fake.hold();
    const stock = stockFor(fake);
    const first = vi.fn();
    const second = vi.fn();
    stock.resolveAll(orders, { onDone: first });
    await settle();
    expect(fake.inFlight()).toBe(3);
    stock.resolveAll(orders, { onDone: second });
    for (let round = 0; round < 4; round++) {
      fake.release();
      await settle();
      expect(fake.inFlight()).toBeLessThanOrEqual(3);
    }
    await vi.waitFor(() => expect(second).toHaveBeenCalledOnce());
    expect(first).not.toHaveBeenCalled();
    expect(orders.map((o) => stock.levelOf(o.id))).toEqual(["ok", "ok", "ok", "ok", "ok"]);
    expect(fake.calls.variantPositions).toHaveBeenCalledTimes(5);

    // Every level known: the pass has nothing to do and does not report, so a redraw cannot loop.
    const third = vi.fn();
    stock.resolveAll(orders, { onDone: third });
    await settle();
    expect(third).not.toHaveBeenCalled();
  });

  it("ends with the view: requests in flight are aborted and the pass never reports", async () => {
    const fake = fakeServer(many);
    fake.hold();
    const done = vi.fn();
    stockFor(fake).resolveAll(orders, { onDone: done });
    await settle();
    const signals = fake.signals();
    life.release();
    fake.release();
    await settle();
    expect(signals.every((signal) => signal?.aborted)).toBe(true);
    expect(done).not.toHaveBeenCalled();
  });
});

describe("stock cell", () => {
  it("fills itself while on screen, with the route bin under the sort „Lagerort“", async () => {
    const stock = stockFor();
    const cells = [stock.stockCell(order("o1", line(V1, 1)), { showRouteBin: true }), stock.stockCell(order("o2", line(V2, 3)))];
    document.body.append(...cells);
    expect(cells[0].textContent).toBe("…");
    await vi.waitFor(() => expect(cells.map((cell) => cell.dataset.level)).toEqual(["ok", "elsewhere"]));
    expect(cells.map((cell) => cell.textContent)).toEqual(["Bin EGRE-10✓ vorrätig", "⚠ Lager Süd"]);
    expect(cells[0].querySelector(".stock-route-bin")?.getAttribute("title")).toBe("Erster Lagerort der Route");
    expect(cells[1].querySelector(".stock-level")?.getAttribute("title")).toBe("Hier wahrscheinlich nicht (vollständig) packbar — Bestand in: Lager Süd");
    // A known level is drawn at once.
    expect(stock.stockCell(order("o1", line(V1, 1))).textContent).toBe("✓ vorrätig");
  });

  it("a cell that left the screen before its turn is not looked up", async () => {
    const fake = fakeServer();
    const stock = stockFor(fake);
    const gone = stock.stockCell(order("o1", line(V1, 1)));
    const shown = document.body.appendChild(stock.stockCell(order("o2", line(V3, 1))));
    await vi.waitFor(() => expect(shown.dataset.level).toBe("elsewhere"));
    expect(gone.textContent).toBe("…");
    expect(fake.calls.variantPositions.mock.calls.map(([variantId]) => variantId)).toEqual([V3]);
    expect(stock.levelOf("o1")).toBeNull();
  });
});

describe("after changes", () => {
  it("a changed order is judged anew from the cached stock; a shipment looks the stock up again", async () => {
    const positions = { ...POSITIONS };
    const fake = fakeServer(positions);
    const stock = stockFor(fake);
    const versions = [stock.version()];
    expect((await stock.loadOrderStockVerdict(order("o1", line(V1, 2)))).level).toBe("ok");
    versions.push(stock.version());

    stock.forget(["o1"]);
    versions.push(stock.version());
    expect(stock.levelOf("o1")).toBeNull();
    expect((await stock.loadOrderStockVerdict(order("o1", line(V1, 6)))).level).toBe("none");
    expect(fake.calls.variantPositions).toHaveBeenCalledTimes(1);

    positions[V1] = [position("W1", "EGRE-10", 1)];
    stock.invalidateVariants([V1]);
    versions.push(stock.version());
    expect(stock.levelOf("o1")).toBeNull();
    // Every stored or dropped verdict moves the version the list's overlay is kept by.
    expect(new Set(versions).size).toBe(versions.length);
    expect((await stock.loadOrderStockVerdict(order("o1", line(V1, 2)))).level).toBe("none");
    expect(fake.calls.variantPositions).toHaveBeenCalledTimes(2);
  });

  it("a verdict looked up while its order changed is not kept", async () => {
    const fake = fakeServer();
    fake.hold();
    const stock = stockFor(fake);
    const stale = stock.loadOrderStockVerdict(order("o1", line(V1, 1)));
    await settle();
    stock.forget(["o1"]);
    fake.release();
    await stale;
    expect(stock.levelOf("o1")).toBeNull();
  });
});

describe("warehouse offer", () => {
  const button = (text: string) => [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === text)!;
  const offerText = () => document.querySelector(".warehouse-offer")?.textContent;

  it.each([
    ["Wechseln & packen", "switched", [["W2", "pack", { orderId: "o3" }]]],
    ["Hier packen", "open", []],
    ["Abbrechen", "cancelled", []],
  ])("an order only another warehouse covers: „%s“ → %s", async (choice, outcome, switches) => {
    const switchWarehouseAndOpen = vi.fn(async () => true);
    const stock = stockFor(fakeServer(), { switchWarehouseAndOpen });
    const answer = stock.offerWarehouseSwitch(order("o3", line(V3, 2), line(V2, 4)), "#o3");
    await vi.waitFor(() => expect(offerText()).toBeDefined());
    expect(document.querySelector(".modal-title")?.textContent).toBe("Ware in anderem Lager");
    expect(offerText()).toBe(
      "Auftrag #o3: Der Bestand liegt komplett in Lager Süd. Auf Lager Lager Süd wechseln und dort packen? (DHL-Konto, Absender und Bestandsabzug laufen dann über Lager Süd.)",
    );
    button(choice).click();
    expect(await answer).toBe(outcome);
    expect(switchWarehouseAndOpen.mock.calls).toEqual(switches);
  });

  it.each([
    ["covered here", order("o1", line(V1, 5))],
    ["covered nowhere as a whole", order("o2", line(V1, 1), line(V3, 1))],
  ])("no offer when %s", async (_case, candidate) => {
    const stock = stockFor(fakeServer(), { switchWarehouseAndOpen: vi.fn() });
    expect(await stock.offerWarehouseSwitch(candidate, "#1")).toBe("open");
    expect(document.querySelector(".modal")).toBeNull();
  });

  it("weighs a long order line by line and stops once no other warehouse can cover it", async () => {
    const fake = fakeServer();
    const stock = stockFor(fake, { switchWarehouseAndOpen: vi.fn() });
    // V1 lies only here: after the first line no other warehouse can hold the whole order.
    const long = order("o9", line(V1, 1), ...Array.from({ length: 30 }, () => line(V3, 1)), line(V2, 1));
    expect(await stock.offerWarehouseSwitch(long, "#o9")).toBe("open");
    expect(fake.calls.variantPositions.mock.calls.map(([variantId]) => variantId)).toEqual([V1]);
  });

  it("asks nothing once the order was touched while the stock was looked up", async () => {
    let untouched = true;
    const fake = fakeServer();
    fake.hold();
    const stock = stockFor(fake, { switchWarehouseAndOpen: vi.fn() });
    const answer = stock.offerWarehouseSwitch(order("o3", line(V3, 2)), "#o3", { wanted: () => untouched });
    await vi.waitFor(() => expect(fake.inFlight()).toBe(1));
    untouched = false;
    fake.release();
    expect(await answer).toBe("superseded");
    expect(document.querySelector(".modal")).toBeNull();
  });

  it("starts its lookups through the schedule it was given", async () => {
    const fake = fakeServer();
    const waiting: Array<() => void> = [];
    const schedule = <T>(task: () => Promise<T>) => new Promise<void>((start) => waiting.push(start)).then(task);
    const stock = stockFor(fake, { schedule });
    const info = stock.loadStockInfo(V1);
    await settle();
    expect([waiting.length, fake.calls.variantPositions.mock.calls.length]).toEqual([1, 0]);
    waiting[0]();
    expect((await info).onHand).toBe(5);
  });

  it("an offer overtaken by opening another order is dropped", async () => {
    const stock = stockFor(fakeServer(), { switchWarehouseAndOpen: vi.fn() });
    const first = stock.offerWarehouseSwitch(order("o3", line(V3, 1)), "#o3");
    const second = stock.offerWarehouseSwitch(order("o1", line(V1, 1)), "#o1");
    expect([await first, await second]).toEqual(["superseded", "open"]);
  });
});
