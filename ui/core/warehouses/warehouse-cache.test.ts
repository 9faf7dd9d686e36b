import { describe, expect, it, vi } from "vitest";
import { setGlobalWarehouse, resolveWarehouseId } from "./station-warehouse.js";
import { createWarehouseCache, TENANT_ID_REQUIRED_MESSAGE } from "./warehouse-cache.js";
import { NO_SHIPPING_WAREHOUSE_MESSAGE } from "./warehouse-record.js";
import { clearSavedWarehouseId, getSavedWarehouseId, setSavedWarehouseId, WAREHOUSE_LS_KEY } from "./saved-warehouse.js";
import { DeviceStore } from "../storage/device-store.js";

/** A server whose warehouse answers are released by the test, one request at a time. */
function deferredServer() {
  const pending: Array<{ resolve(value: unknown): void; reject(error: unknown): void }> = [];
  const fetchList = vi.fn(() => new Promise<unknown>((resolve, reject) => pending.push({ resolve, reject })));
  return { fetchList, answer: (data: unknown) => pending.shift()!.resolve({ success: true, data }), fail: (error: unknown) => pending.shift()!.reject(error) };
}

describe("warehouse cache", () => {
  it("two callers of one scope share one request", async () => {
    const server = deferredServer();
    const cache = createWarehouseCache(server.fetchList);
    const first = cache.load("t-1");
    const second = cache.load("t-1");
    await Promise.resolve();
    server.answer([{ id: "hh" }]);
    expect(await first).toEqual([{ id: "hh" }]);
    expect(await second).toBe(await first);
    expect(server.fetchList).toHaveBeenCalledTimes(1);
  });

  it("a failed request is not kept, so the next call asks again", async () => {
    const server = deferredServer();
    const cache = createWarehouseCache(server.fetchList);
    const first = cache.load("t-1");
    await Promise.resolve();
    server.fail(new Error("offline"));
    await expect(first).rejects.toThrow("offline");
    const second = cache.load("t-1");
    await Promise.resolve();
    server.answer([{ id: "hh" }]);
    await expect(second).resolves.toEqual([{ id: "hh" }]);
    expect(server.fetchList).toHaveBeenCalledTimes(2);
  });

  it("a late failure does not drop the request that replaced it after a reset", async () => {
    const server = deferredServer();
    const cache = createWarehouseCache(server.fetchList);
    const stale = cache.load("t-1");
    cache.reset();
    const fresh = cache.load("t-1");
    await Promise.resolve();
    server.fail(new Error("offline"));
    server.answer([{ id: "hh" }]);
    await expect(stale).rejects.toThrow("offline");
    await expect(fresh).resolves.toEqual([{ id: "hh" }]);
    await cache.load("t-1");
    expect(server.fetchList).toHaveBeenCalledTimes(2);
  });

  it("scopes lists per tenant; a call without tenant uses the tenant last named, or the session before any", async () => {
    const answers = [[{ id: "session" }], [{ id: "t1" }], [{ id: "t2" }]];
    const fetchList = vi.fn(async () => ({ success: true, data: answers.shift() }));
    const cache = createWarehouseCache(fetchList);
    expect(await cache.load()).toEqual([{ id: "session" }]);
    expect(await cache.load("t-1")).toEqual([{ id: "t1" }]);
    expect(await cache.load()).toEqual([{ id: "t1" }]);
    expect(await cache.load("t-2")).toEqual([{ id: "t2" }]);
    expect(await cache.load("t-1")).toEqual([{ id: "t1" }]);
    expect(fetchList).toHaveBeenCalledTimes(3);
  });

  it("reset forgets every list and the active scope", async () => {
    const fetchList = vi.fn(async () => ({ success: true, data: [{ id: "hh" }] }));
    const cache = createWarehouseCache(fetchList);
    await cache.load("t-1");
    cache.reset();
    await cache.load();
    await cache.load("t-1");
    expect(fetchList).toHaveBeenCalledTimes(3);
  });

  it.each([[""], [null], [7 as unknown as string]])("refuses the tenant id %j without asking the server", async (tenantId) => {
    const fetchList = vi.fn(async () => ({ success: true, data: [] }));
    await expect(createWarehouseCache(fetchList).load(tenantId)).rejects.toThrow(TENANT_ID_REQUIRED_MESSAGE);
    expect(fetchList).not.toHaveBeenCalled();
  });

  it.each([[{ success: true }], [{ success: true, data: { id: "x" } }], ["<html>"]])("reads %j as an empty list", async (answer) => {
    await expect(createWarehouseCache(async () => answer).load("t-1")).resolves.toEqual([]);
  });
});

describe("saved station warehouse", () => {
  const memoryStore = () => {
    const values = new Map<string, string>();
    const storage = {
      getItem: (key: string) => values.get(key) ?? null,
      setItem: (key: string, value: string) => void values.set(key, value),
      removeItem: (key: string) => void values.delete(key),
    } as Storage;
    return {
      values,
      store: new DeviceStore(
        () => storage,
        () => new EventTarget(),
      ),
    };
  };

  it('saves only a non-empty id and reads "" when none is saved', () => {
    const { values, store } = memoryStore();
    expect(getSavedWarehouseId(store)).toBe("");
    setSavedWarehouseId("", store);
    expect(values.has(WAREHOUSE_LS_KEY)).toBe(false);
    setSavedWarehouseId("hh", store);
    expect(getSavedWarehouseId(store)).toBe("hh");
    clearSavedWarehouseId(store);
    expect(getSavedWarehouseId(store)).toBe("");
  });

  it("setGlobalWarehouse sets the session's warehouse and saves its id; none saves nothing", () => {
    const session = { warehouse: null as Record<string, unknown> | null };
    const save = vi.fn();
    setGlobalWarehouse(session, { id: "le", city: "Leipzig" }, save);
    expect(session.warehouse).toEqual({ id: "le", city: "Leipzig" });
    expect(save).toHaveBeenCalledWith("le");
    setGlobalWarehouse(session, null, save);
    expect(session.warehouse).toBeNull();
    expect(save).toHaveBeenCalledTimes(1);
  });
});

describe("resolveWarehouseId", () => {
  it("prefers the station warehouse without loading the list", async () => {
    const load = vi.fn(async () => [{ id: "other" }]);
    await expect(resolveWarehouseId({ warehouseId: "station" }, load)).resolves.toBe("station");
    expect(load).not.toHaveBeenCalled();
  });

  it("falls back to the first active warehouse of the cached list", async () => {
    await expect(resolveWarehouseId({ warehouseId: "" }, async () => [{ id: "old", isActive: false }, { id: "hh" }])).resolves.toBe("hh");
  });

  it("fails without any warehouse", async () => {
    await expect(resolveWarehouseId({}, async () => [])).rejects.toThrow(NO_SHIPPING_WAREHOUSE_MESSAGE);
  });
});
