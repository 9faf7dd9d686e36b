import { describe, expect, it } from "vitest";
import type { OrderRecord } from "./order-record.js";
import { applyOrderDeltas, chunkCsv, nextOrderId, sortByFifo, watermarkOf } from "./queue-orders.js";

const order = (id: string, created_at: string, updated_at = created_at): OrderRecord => ({ id, created_at, updated_at, status: "PENDING" });
const ids = (orders: { id: string }[]) => orders.map((entry) => entry.id);

describe("FIFO order", () => {
  it("sorts by the instant of creation, whatever the offset, then by id", () => {
    const sorted = sortByFifo([
      order("b", "2026-12-15T10:00:00+02:00"),
      order("c", "2026-12-15T09:00:00Z"),
      order("a", "2026-12-15T08:00:00Z"),
      order("z", "kaputt"),
    ]);
    expect(ids(sorted)).toEqual(["z", "a", "b", "c"]);
  });
});

describe("chunkCsv", () => {
  it("keeps every chunk within the limit and loses no id", () => {
    const shopIds = Array.from({ length: 30 }, (_, i) => `shop-${String(i).padStart(30, "0")}`);
    const chunks = chunkCsv(shopIds, 500);
    expect(chunks.length).toBeGreaterThan(1);
    expect(chunks.every((chunk) => chunk.length <= 500)).toBe(true);
    expect(chunks.join(",").split(",")).toEqual(shopIds);
  });

  it.each([
    [["a", "b", "c"], 3, ["a,b", "c"]],
    [["abcd"], 3, ["abcd"]],
    [[], 500, []],
  ])("%j within %d", (input, limit, chunks) => {
    expect(chunkCsv(input, limit)).toEqual(chunks);
  });
});

describe("applyOrderDeltas", () => {
  const cached = [order("a", "2026-12-15T08:00:00Z"), order("b", "2026-12-15T09:00:00Z")];
  const belongs = (entry: OrderRecord) => entry.status === "PENDING";

  it("replaces, appends and removes by id, re-sorts, and advances the watermark as an instant", () => {
    const rows = [
      { ...order("b", "2026-12-15T09:00:00Z"), status: "COMPLETED", updated_at: "2026-12-15T12:00:00+02:00" },
      order("new", "2026-12-15T07:00:00Z", "2026-12-15T10:05:00Z"),
      { ...order("a", "2026-12-15T08:00:00Z"), note: "geändert", updated_at: "2026-12-15T10:00:00Z" },
      { ...order("gone", "2026-12-15T06:00:00Z"), status: "CANCELLED" },
      "no order",
    ];
    const result = applyOrderDeltas(cached, rows, belongs, "2026-12-15T09:30:00Z");
    expect(ids(result.orders)).toEqual(["new", "a"]);
    expect(result.orders[1].note).toBe("geändert");
    expect(result.watermark).toBe("2026-12-15T10:05:00Z");
    expect([...result.touched].sort()).toEqual(["a", "b", "gone", "new"]);
  });

  it("the watermark of a full load is the latest instant of every row, kept or not", () => {
    expect(watermarkOf([order("a", "x", "2026-12-15T11:00:00+02:00"), order("b", "x", "2026-12-15T09:30:00Z"), { id: "c" }])).toBe("2026-12-15T09:30:00Z");
  });
});

describe("nextOrderId", () => {
  const ref = (id: string, createdAt: number) => ({ id, createdAt });
  it.each([
    ["the entry after the last opened one", ["a", "b", "c"], ref("b", 2), [], "c"],
    ["the first entry when none was open", ["a", "b"], null, [], "a"],
    ["none after the last entry", ["a", "b"], ref("b", 2), [ref("c", 3)], null],
    ["the last opened order filtered out: the next in FIFO order", ["a", "c"], ref("b", 2), [ref("a", 1), ref("b2", 2), ref("c", 3)], "b2"],
    ["nothing drawn", [], null, [], null],
  ])("%s", (_case, drawn, last, candidates, next) => {
    expect(nextOrderId(drawn, last, candidates)).toBe(next);
  });
});
