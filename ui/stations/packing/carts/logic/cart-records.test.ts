import { describe, expect, test } from "vitest";
import { ApiError } from "../../../../core/api/error.js";
import { cartNumber, cartRowsOf, isAlreadyFreeError, pickTaskOf, taskOrderIds } from "./cart-records.js";

describe("cartRowsOf", () => {
  test("reads the envelope's carts in both spellings and drops rows without an id", () => {
    const answer = {
      success: true,
      data: {
        carts: [
          { id: "c1", warehouse_id: "w1", barcode: "PU-001", label: 7, operational_status: "at_station", type_name: "Fachwagen" },
          { id: "c2", warehouseId: "w1", operationalStatus: "free", label: "  " },
          { barcode: "PU-009" },
          "junk",
        ],
      },
    };
    expect(cartRowsOf(answer)).toEqual([
      { id: "c1", warehouse_id: "w1", barcode: "PU-001", label: "7", operational_status: "at_station", type_name: "Fachwagen" },
      { id: "c2", warehouse_id: "w1", barcode: null, label: null, operational_status: "free", type_name: null },
    ]);
  });

  test.each([[null], [{}], [{ data: null }], [{ data: { carts: "x" } }]])("nothing usable in %j gives no carts", (answer) => {
    expect(cartRowsOf(answer)).toEqual([]);
  });

  test("a bare list is read as well", () => {
    expect(cartRowsOf({ data: [{ id: "c3" }] }).map((c) => c.id)).toEqual(["c3"]);
  });
});

test.each([
  [{ id: "0123456789abcdef", label: "12", barcode: "PU-012" }, "Nr. 12"],
  [{ id: "0123456789abcdef", label: " ", barcode: "PU-012" }, "PU-012"],
  [{ id: "0123456789abcdef", label: null, barcode: null }, "01234567"],
])("cartNumber(%j) = %s", (cart, expected) => {
  expect(cartNumber(cart)).toBe(expected);
});

describe("isAlreadyFreeError", () => {
  test.each([
    [new ApiError("Ungültiger Statuswechsel free → free", 409), true],
    [new ApiError("Ungültiger Statuswechsel free→free", 409), true],
    [new ApiError("Ungültiger Statuswechsel free  →  free", 409), true],
    [new ApiError("Ungültiger Statuswechsel in_transit → free", 409), false],
    [new ApiError("Ungültiger Statuswechsel free → free", 500), false],
    [new Error("free → free"), false],
    [{ status: 409, message: "free → free" }, true],
    [null, false],
    ["free → free", false],
  ])("%o → %s", (error, expected) => {
    expect(isAlreadyFreeError(error)).toBe(expected);
  });
});

describe("taskOrderIds", () => {
  test.each([
    [{ metadata: { source_order_ids: ["o1", "o2", "o1", 5, "", "o3"] } }, ["o1", "o2", "o3"]],
    [{ metadata: { source_order_ids: ["o1"] }, sourceOrderId: "o2" }, ["o1", "o2"]],
    [{ metadata: { source_order_ids: ["o1"] }, source_order_id: "o1" }, ["o1"]],
    [{ source_order_id: "o9" }, ["o9"]],
    [{ metadata: "x" }, []],
    [null, []],
  ])("%j → %j", (task, expected) => {
    expect(taskOrderIds(task)).toEqual(expected);
  });

  test("the single order survives reading the task into a record", () => {
    expect(taskOrderIds(pickTaskOf({ data: { id: "t1", source_order_id: "o7" } }))).toEqual(["o7"]);
  });
});

describe("pickTaskOf", () => {
  test("folds both spellings and fills the missing parts", () => {
    const task = pickTaskOf({
      success: true,
      data: { id: "t1", status: "completed", task_type: "wave_consolidation", wave_id: "w1", completed_at: "2026-01-01T10:00:00Z", lines: [{ id: "l1" }] },
    });
    expect(task).toEqual({
      id: "t1",
      status: "completed",
      taskType: "wave_consolidation",
      waveId: "w1",
      metadata: {},
      completedAt: "2026-01-01T10:00:00Z",
      createdAt: null,
      lines: [{ id: "l1" }],
      sourceOrderId: null,
    });
  });

  test.each([[null], [{ data: {} }], [{ data: [] }], [{ data: { id: "" } }]])("%j has no task", (answer) => {
    expect(pickTaskOf(answer)).toBeNull();
  });
});
