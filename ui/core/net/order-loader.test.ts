import { describe, expect, it, vi } from "vitest";
import { BASE_URL, fakeServer, jsonResponse } from "../api/api.fixture.js";
import { createApiOrderLoader, createOrderBatchLoader } from "./order-loader.js";

interface Row {
  id: string | number;
  n?: number;
}

/** A manual timer queue standing in for the collection window. */
function manualTimers() {
  const pending: Array<() => void> = [];
  return {
    setTimer: (callback: () => void) => void pending.push(callback),
    count: () => pending.length,
    fire() {
      for (const callback of pending.splice(0)) callback();
    },
  };
}

function loaderWith(fetchByIds: (ids: string[]) => Promise<Row[]>, fetchOne = vi.fn(async (id: string): Promise<Row | null> => ({ id }))) {
  const timers = manualTimers();
  const byIds = vi.fn(fetchByIds);
  const loader = createOrderBatchLoader<Row>({ fetchByIds: byIds, fetchOne, setTimer: timers.setTimer });
  return { loader, timers, byIds, fetchOne };
}

/** A server that honours the id filter. */
const honouring = async (ids: string[]) => ids.map((id) => ({ id }));

describe("order batch loader", () => {
  it("three loads in one window make one request and share one answer", async () => {
    const { loader, timers, byIds } = loaderWith(honouring);
    const loads = [loader.load("o1"), loader.load("o1"), loader.load("o1")];
    expect(timers.count()).toBe(1);
    timers.fire();
    const [a, b, c] = await Promise.all(loads);
    expect(byIds).toHaveBeenCalledTimes(1);
    expect(byIds).toHaveBeenCalledWith(["o1"]);
    expect(a).toEqual({ id: "o1" });
    expect(b).toBe(a);
    expect(c).toBe(a);
  });

  it("collects different ids of one window into one request and matches ids as text", async () => {
    const { loader, timers, byIds } = loaderWith(async () => [
      { id: 7, n: 1 },
      { id: "8", n: 2 },
    ]);
    const loads = [loader.load("7"), loader.load("8")];
    timers.fire();
    expect(await Promise.all(loads)).toEqual([
      { id: 7, n: 1 },
      { id: "8", n: 2 },
    ]);
    expect(byIds).toHaveBeenCalledWith(["7", "8"]);
  });

  it("resolves an id the list lacks with null", async () => {
    const { loader, timers, fetchOne } = loaderWith(async () => [{ id: "a" }]);
    const loads = [loader.load("a"), loader.load("gone")];
    timers.fire();
    expect(await Promise.all(loads)).toEqual([{ id: "a" }, null]);
    expect(fetchOne).not.toHaveBeenCalled();
  });

  it("fetches 230 ids via loadMany as consecutive requests of 100, 100 and 30", async () => {
    let inFlight = 0;
    const { loader, byIds } = loaderWith(async (ids) => {
      inFlight++;
      expect(inFlight).toBe(1);
      await new Promise((resolve) => setTimeout(resolve, 1));
      inFlight--;
      return ids.map((id) => ({ id }));
    });
    const ids = Array.from({ length: 230 }, (_, i) => `o${i}`);
    const orders = await loader.loadMany([...ids, "o0", "o5"]);
    expect(byIds.mock.calls.map(([chunk]) => chunk.length)).toEqual([100, 100, 30]);
    expect(orders.size).toBe(230);
    expect(orders.get("o229")).toEqual({ id: "o229" });
  });

  it("falls back to single loads when the server ignores the filter, and later windows go straight to them", async () => {
    const { loader, timers, byIds, fetchOne } = loaderWith(async () => [{ id: "newest-1" }, { id: "o1" }]);
    const first = [loader.load("o1"), loader.load("o2")];
    timers.fire();
    expect(await Promise.all(first)).toEqual([{ id: "o1" }, { id: "o2" }]);
    expect(fetchOne.mock.calls.map(([id]) => id)).toEqual(["o1", "o2"]);

    const later = loader.load("o3");
    timers.fire();
    expect(await later).toEqual({ id: "o3" });
    expect(byIds).toHaveBeenCalledTimes(1);
    expect(fetchOne).toHaveBeenCalledTimes(3);
  });

  it("a failing list request fails every caller of the window; the next window starts fresh", async () => {
    const failure = new Error("Netzwerkfehler: weg");
    const { loader, timers, byIds } = loaderWith(async () => {
      throw failure;
    });
    const loads = [loader.load("a"), loader.load("b"), loader.load("a")];
    timers.fire();
    const results = await Promise.allSettled(loads);
    expect(results).toEqual(loads.map(() => ({ status: "rejected", reason: failure })));
    byIds.mockImplementation(honouring);
    const next = loader.load("a");
    timers.fire();
    expect(await next).toEqual({ id: "a" });
  });

  it("in the single-load fallback one failing order fails its chunk", async () => {
    const fetchOne = vi.fn(async (id: string) => {
      if (id === "bad") throw new Error("500");
      return { id };
    });
    const { loader } = loaderWith(async () => [{ id: "other" }], fetchOne);
    await expect(loader.loadMany(["ok", "bad"])).rejects.toThrow("500");
  });
});

describe("loader over the API client", () => {
  it("reads list rows from data.orders, single orders from data, and a 404 as none", async () => {
    const server = fakeServer();
    server.reply(
      jsonResponse(200, { success: true, data: { orders: [{ id: "x1" }, { id: "other" }] } }), // filter ignored
      jsonResponse(200, { success: true, data: { id: "x1", line_items: [] } }),
      jsonResponse(404, { error: "ORDER_NOT_FOUND" }),
    );
    const loader = createApiOrderLoader(server.api);
    const orders = await loader.loadMany(["x1", "x2"]);
    expect(orders).toEqual(
      new Map([
        ["x1", { id: "x1", line_items: [] }],
        ["x2", null],
      ]),
    );
    expect(server.sent.map((r) => r.url.slice(BASE_URL.length))).toEqual(["/api/orders?ids=x1%2Cx2&page=1&perPage=2", "/api/orders/x1", "/api/orders/x2"]);
  });

  it("treats a list answer without orders as empty and passes other single-load errors on", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(200, { success: true, data: {} }));
    expect(await createApiOrderLoader(server.api).loadMany(["a"])).toEqual(new Map([["a", null]]));
    server.reply(jsonResponse(200, { success: true, data: { orders: [{ id: "z" }] } }), jsonResponse(500, { error: "DB" }));
    await expect(createApiOrderLoader(server.api).loadMany(["a"])).rejects.toMatchObject({ status: 500 });
  });
});
