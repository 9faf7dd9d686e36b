import { describe, expect, it } from "vitest";
import { aggregatePositions, pickSourcePosition } from "./position-choice.js";
import { readVariantPosition } from "./stock-records.js";

const row = (positionId: string, warehouseId: string, binCode: string, stockStateCode: string, quantity?: number, warehouseLabel = "") =>
  readVariantPosition({ positionId, warehouseId, binCode, stockStateCode, quantity, warehouseLabel, stockStateLabel: stockStateCode });

describe("pickSourcePosition", () => {
  it.each([
    ["the receiving bin wins, case-insensitive", [row("1", "W1", "A-01", "OK", 3), row("2", "W1", "receiving", "OK", 1)], {}, "2"],
    ["a custom receiving bin", [row("1", "W1", "A-01", "OK", 3), row("2", "W1", "WE-1", "OK", 1)], { receivingBinCode: "we-1" }, "2"],
    ["an empty receiving row does not count", [row("1", "W1", "A-01", "OK", 3), row("2", "W1", "RECEIVING", "OK", 0)], {}, "1"],
    ["two usable rows, neither on the receiving bin", [row("1", "W1", "A-01", "OK", 3), row("2", "W1", "B-01", "OK", 1)], {}, null],
    ["no usable row", [row("1", "W1", "A-01", "OK", 0)], {}, null],
  ])("%s", (_case, rows, options, expected) => {
    expect(pickSourcePosition(rows, options)?.positionId ?? null).toBe(expected);
  });
});

describe("aggregatePositions", () => {
  it("merges per warehouse, bin and state, keeps the first labels and sorts the receiving bin first", () => {
    const merged = aggregatePositions([
      row("1", "W1", "B-02", "OK", 1, "Nord"),
      row("2", "W1", "A-01", "OK", 4, "Nord"),
      row("3", "W1", "a-01", "OK", 2, "Anders"),
      row("4", "W1", "A-01", "BLOCKED", 1),
      row("5", "W2", "A-01", "OK", 5),
      row("6", "W1", "RECEIVING", "OK"),
    ]);
    expect(merged.map((entry) => [entry.warehouseId, entry.binCode, entry.stockStateCode, entry.quantity])).toEqual([
      ["W1", "RECEIVING", "OK", 0],
      ["W1", "A-01", "OK", 6],
      ["W1", "A-01", "BLOCKED", 1],
      ["W2", "A-01", "OK", 5],
      ["W1", "B-02", "OK", 1],
    ]);
    expect(merged[1].warehouseLabel).toBe("Nord");
  });
});
