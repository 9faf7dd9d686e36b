import { describe, expect, it } from "vitest";
import { readVariantPosition } from "../../../core/stock/logic/stock-records.js";
import {
  addCoverageRow,
  coverageUndecided,
  lineStockOf,
  NO_ROWS_YET,
  orderSingleCoveringWarehouse,
  orderStockVerdict,
  setComponentWants,
  type LineStock,
} from "./order-stock-verdict.js";
import { FAILED_STOCK_INFO, stockInfoFromPositions, type StockInfo } from "./stock-info.js";

const row = (warehouseId: string, binCode: string, quantity: number, stockStateCode = "AVAILABLE", extra: object = {}) =>
  readVariantPosition({ warehouseId, binCode, quantity, stockStateCode, ...extra });
const names = new Map([["W2", "Lager Süd"]]);

describe("stockInfoFromPositions", () => {
  it("lists available bins here, counts shippable stock here and elsewhere, largest first", () => {
    const info = stockInfoFromPositions(
      [
        row("W1", "B-02", 2, "AVAILABLE", { state: { availabilityState: "RESERVED" } }),
        row("W1", "b-02", 1),
        row("W1", "Q-01", 5, "QUARANTINE"),
        row("W1", "A-01", 0),
        row("W2", "S-01", 3, "AVAILABLE", { warehouseLabel: "Herr Maier" }),
        row("W3", "X-01", 7, "AVAILABLE", { warehouseLabel: " Frau Roth " }),
        row("W4abcdefgh", "X-01", 1),
        row("W5", "X-01", 4, "BLOCKED"),
      ],
      "W1",
      names,
    );
    expect(info).toMatchObject({ binsText: "Bin B-02", binsAll: ["B-02"], onHand: 3, failed: false });
    expect(info.elsewhere).toEqual([
      { whId: "W3", label: "Frau Roth", onHand: 7 },
      { whId: "W2", label: "Lager Süd", onHand: 3 },
      { whId: "W4abcdefgh", label: "Lager W4abcdef", onHand: 1 },
    ]);
  });

  it("lists blocked bins only when no bin holds available stock, and caps the list at four", () => {
    expect(stockInfoFromPositions([row("W1", "Q-01", 5, "BLOCKED")], "W1", names).binsAll).toEqual(["Q-01"]);
    const many = stockInfoFromPositions(
      ["E", "A", "D", "C", "B", "F"].map((bin) => row("W1", bin, 1)),
      "W1",
      names,
    );
    expect([many.binsText, many.binMore]).toEqual(["Bin A  Bin B  Bin C  Bin D  +2", 2]);
  });

  it("without a station warehouse shows the bins of all warehouses but no quantities", () => {
    expect(stockInfoFromPositions([row("W1", "A", 1), row("W2", "B", 1)], null, names)).toMatchObject({ binsAll: ["A", "B"], onHand: null, elsewhere: [] });
  });
});

const line = (want: number, here: number | null, elsewhere: LineStock["elsewhere"] = [], bins: string[] = []): LineStock => ({ want, here, elsewhere, bins });
const W2 = { whId: "W2", label: "Lager Süd", onHand: 4 };

describe("orderStockVerdict", () => {
  it.each([
    ["every line covered here", [line(2, 5), line(1, 1)], "ok", []],
    ["one line not judged", [line(2, 5), line(1, null)], "unknown", []],
    ["nothing judged", [line(2, null)], "unknown", []],
    ["lines without want are ignored", [line(2, 5), line(0, null)], "ok", []],
    ["short here, stock elsewhere", [line(3, 1, [W2])], "elsewhere", [W2]],
    ["short here, nothing elsewhere", [line(3, 1)], "none", []],
    ["nothing here, nothing elsewhere", [line(3, 0)], "none", []],
    [
      "other warehouses once, unnamed ones labelled",
      [line(3, 1, [W2, { whId: "", label: "", onHand: 2 }]), line(2, 0, [W2])],
      "elsewhere",
      [W2, { whId: "", label: "anderes Lager", onHand: 2 }],
    ],
    ["stock elsewhere of a covered line does not count", [line(1, 1, [W2]), line(3, 1)], "none", []],
  ])("%s → %s", (_case, lines, level, others) => {
    expect(orderStockVerdict(lines)).toMatchObject({ level, otherWarehouses: others });
  });

  it("carries the route bin over all lines", () => {
    expect(orderStockVerdict([line(1, 1, [], ["EGPZ-01", "A-05"]), line(1, 1, [], ["EGRE-10"])]).routeBin).toBe("EGRE-10");
  });

  it("judges a set line of quantity 2 with 3 per set against 6 units of the component", () => {
    const [component] = setComponentWants(2, [{ variantId: "c", quantity: 3 }]);
    const info = stockInfoFromPositions([row("W1", "A", 5)], "W1", names);
    expect(component).toEqual({ variantId: "c", quantity: 3, want: 6 });
    expect(orderStockVerdict([lineStockOf(component.want, info)]).level).toBe("none");
  });

  it("a failed lookup leaves the line unjudged", () => {
    expect(orderStockVerdict([lineStockOf(1, FAILED_STOCK_INFO)]).level).toBe("unknown");
  });
});

describe("orderSingleCoveringWarehouse", () => {
  const info = (onHand: number | null, elsewhere: StockInfo["elsewhere"]): StockInfo => ({ ...FAILED_STOCK_INFO, failed: false, onHand, elsewhere });
  const B = (onHand: number) => ({ whId: "B", label: "Lager B", onHand });
  const C = (onHand: number) => ({ whId: "C", label: "Lager C", onHand });

  it.each([
    [
      "covered by B only",
      [
        { want: 2, info: info(1, [B(5)]) },
        { want: 1, info: info(1, [B(1)]) },
      ],
      "B",
    ],
    ["covered by B and C: the first in stock order", [{ want: 2, info: info(0, [C(9), B(3)]) }], "C"],
    [
      "B covers one row, C the other: nobody",
      [
        { want: 2, info: info(0, [B(2)]) },
        { want: 2, info: info(0, [C(2)]) },
      ],
      null,
    ],
    ["the station covers", [{ want: 2, info: info(2, [B(9)]) }], null],
    ["no rows: the station covers", [], null],
    ["unknown stock here: another warehouse is offered", [{ want: 1, info: info(null, [B(1)]) }], "B"],
  ])("%s → %j", (_case, rows, offered) => {
    expect(orderSingleCoveringWarehouse(rows, "W1")?.whId ?? null).toBe(offered);
  });

  // Weighing stops at the first row after which no other warehouse covers everything so far.
  it.each([
    ["no rows yet", [], true],
    ["only the station covers the first row", [{ want: 2, info: info(2, [B(1)]) }], false],
    ["nobody covers the first row", [{ want: 2, info: info(1, []) }], false],
    ["B covers so far, the station too", [{ want: 2, info: info(2, [B(2)]) }], true],
    [
      "B covered the first row, not the second",
      [
        { want: 1, info: info(0, [B(1)]) },
        { want: 1, info: info(0, [C(1)]) },
      ],
      false,
    ],
  ])("still undecided after %s: %s", (_case, rows, undecided) => {
    const coverage = rows.reduce((sum, row) => addCoverageRow(sum, row, "W1"), NO_ROWS_YET);
    expect(coverageUndecided(coverage, "W1")).toBe(undecided);
  });
});
