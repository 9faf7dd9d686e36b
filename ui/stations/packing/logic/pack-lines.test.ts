import { describe, expect, test } from "vitest";
import { allPacked, buildLines, packProgress, readOnlyLines } from "./pack-lines.js";
import { packLine } from "./pack-lines.fixture.js";
import type { OrderRecord } from "./order-record.js";

const shipment = (sku: string, quantity: number) => ({ tracking_number: "T1", package_info: { products: [{ sku, quantity }] } });

describe("buildLines", () => {
  const order: OrderRecord = {
    id: "o1",
    line_items: JSON.stringify([
      { sku: "A", quantity: 2 },
      { sku: "B", quantity: 3 },
      { sku: "C", quantity: 1, cancelled_quantity: 1 },
      { sku: "D", quantity: 1, requires_shipping: false },
    ]),
    fulfillments: [shipment("A", 2), shipment("B", 1)],
  };

  test("shipped lines ship again in full when re-selected; cancelled and non-shipping lines are dropped", () => {
    const lines = buildLines(order);
    expect(lines.map(({ li, ordered, shipped, open, want, selected, packed }) => [li.sku, ordered, shipped, open, want, selected, packed])).toEqual([
      ["A", 2, 2, 0, 2, false, 0],
      ["B", 3, 1, 2, 2, true, 0],
    ]);
  });

  test("a list row without fulfilments counts everything as open", () => {
    const lines = buildLines({ ...order, fulfillments: undefined });
    expect(lines.map((line) => [line.open, line.selected])).toEqual([
      [2, true],
      [3, true],
    ]);
  });

  test("read-only shows what was ordered and how much has left; headers stay at want 0", () => {
    const lines = readOnlyLines([...buildLines(order), packLine({ sku: "SET" }, { isSetParent: true, want: 0, selected: false })]);
    expect(lines.map((line) => [line.selected, line.want, line.packed])).toEqual([
      [true, 2, 2],
      [true, 3, 1],
      [false, 0, 0],
    ]);
  });
});

describe("progress and all packed", () => {
  test.each([
    ["nothing selected", [packLine({}, { selected: false })], false, { packed: 0, total: 0, pct: 0, rest: 0 }],
    [
      "set header never counts",
      [packLine({}, { isSetParent: true, want: 0, selected: false }), packLine({}, { want: 2, packed: 2 })],
      true,
      { packed: 2, total: 2, pct: 100, rest: 0 },
    ],
    ["one line open", [packLine({}, { want: 2, packed: 2 }), packLine({}, { want: 1 })], false, { packed: 2, total: 3, pct: 67, rest: 1 }],
    [
      "unselected lines are ignored",
      [packLine({}, { want: 1, packed: 1 }), packLine({}, { want: 4, selected: false })],
      true,
      { packed: 1, total: 1, pct: 100, rest: 0 },
    ],
  ])("%s", (_name, lines, packed, progress) => {
    expect(allPacked(lines)).toBe(packed);
    expect(packProgress(lines)).toEqual(progress);
  });
});
