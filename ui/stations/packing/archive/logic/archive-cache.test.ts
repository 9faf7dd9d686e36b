import { describe, expect, test } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { createArchiveCache, type ChangeOutcome } from "./archive-cache.js";
import { archivePage } from "./archive-pages.js";

const NOW = new Date(2024, 4, 10, 12, 0).getTime();
const today = new Date(2024, 4, 10, 9, 0).toISOString();
const shipped = (id: string, fields: Partial<OrderRecord> = {}): OrderRecord => ({ id, fulfillment_status: "SHIPPED", shipped_at: today, ...fields });

/** A cache holding page 1 with orders a and b, its loader answering from `server`, and what it told its listener. */
function loadedCache(server: Record<string, unknown>) {
  const told: Array<string | null> = [];
  const cache = createArchiveCache({
    loadOrder: async (id) => {
      const answer = server[id];
      if (answer instanceof Error) throw answer;
      return answer ?? null;
    },
    now: () => NOW,
  });
  cache.subscribe((removedId) => told.push(removedId));
  const orders = [shipped("a"), shipped("b")];
  cache.store({ tenantId: "t-1", orders, stats: [], pagination: archivePage(orders, 1).pagination });
  return { cache, told, ids: () => cache.snapshotFor("t-1")!.orders.map((order) => order.id), stale: () => cache.snapshotFor("t-1")!.stale };
}

describe("one changed order", () => {
  test.each<[string, string | null, unknown, ChangeOutcome, string[], Array<string | null>, boolean]>([
    ["still shipped today and on the page: replaced", "a", shipped("a", { status: "COMPLETED" }), { kind: "replaced" }, ["a", "b"], [null], false],
    [
      "shipped today but not cached (partly shipped just now): only stale, the reconcile places it",
      "c",
      shipped("c", { fulfillment_status: "PARTIALLY_SHIPPED" }),
      { kind: "stale" },
      ["a", "b"],
      [],
      true,
    ],
    [
      "left the archive (returned): removed with its id",
      "b",
      shipped("b", { fulfillment_status: "RETURNED" }),
      { kind: "removed", id: "b" },
      ["a"],
      ["b"],
      false,
    ],
    ["gone on the server: removed", "a", null, { kind: "removed", id: "a" }, ["b"], ["a"], false],
    ["neither visible nor cached: nothing", "x", shipped("x", { fulfillment_status: "UNSHIPPED" }), { kind: "none" }, ["a", "b"], [], false],
    ["the load fails: stale", "a", new Error("offline"), { kind: "stale" }, ["a", "b"], [], true],
    ["an event without id: stale and told", null, undefined, { kind: "stale" }, ["a", "b"], [null], true],
  ])("%s", async (_, id, answer, outcome, ids, told, stale) => {
    const fixture = loadedCache(id === null ? {} : { [id]: answer });
    expect(await fixture.cache.orderChanged(id)).toEqual(outcome);
    expect([fixture.ids(), fixture.told, fixture.stale()]).toEqual([ids, told, stale]);
  });

  test("the replaced record is the fresh one", async () => {
    const { cache } = loadedCache({ a: shipped("a", { status: "COMPLETED" }) });
    await cache.orderChanged("a");
    expect(cache.snapshotFor("t-1")!.orders[0].status).toBe("COMPLETED");
  });

  test("before the first load nothing is asked", async () => {
    const asked: string[] = [];
    const cache = createArchiveCache({ loadOrder: async (id) => void asked.push(id), now: () => NOW });
    expect(await cache.orderChanged("a")).toEqual({ kind: "none" });
    expect(asked).toEqual([]);
  });

  test("an answer that arrives after a reload stored a new page is dropped", async () => {
    let answer!: (order: unknown) => void;
    const cache = createArchiveCache({ loadOrder: () => new Promise((resolve) => (answer = resolve)), now: () => NOW });
    const page = archivePage([shipped("a")], 1).pagination;
    cache.store({ tenantId: "t-1", orders: [shipped("a")], stats: [], pagination: page });
    const change = cache.orderChanged("a");
    cache.store({ tenantId: "t-1", orders: [shipped("a", { status: "COMPLETED" })], stats: [], pagination: page });
    answer(null);
    expect(await change).toEqual({ kind: "none" });
    expect(cache.snapshotFor("t-1")!.orders.map((order) => order.status)).toEqual(["COMPLETED"]);
  });
});

test("a cache of another tenant is discarded when asked for", () => {
  const { cache } = loadedCache({});
  expect(cache.snapshotFor("t-2")).toBeNull();
  expect(cache.snapshotFor("t-1")).toBeNull();
});
