import { describe, expect, it } from "vitest";
import {
  activePickFaces,
  findExactBin,
  isInTransit,
  isOnHand,
  readBinLevels,
  readBinState,
  readBins,
  readContentRows,
  readLoadUnitByBarcode,
  readLoadUnits,
  readLots,
  readStockStates,
  readVariantPositions,
  rowsOnBin,
  stockPlaceKey,
  stockStateIdOf,
} from "./stock-records.js";

const ok = (data: unknown) => ({ success: true, data });

describe("variant positions", () => {
  it("keeps one row per load unit: a box and loose stock on the same bin share warehouse, bin and state", () => {
    const positions = readVariantPositions(
      ok({
        positions: [
          {
            positionId: "lu-1",
            warehouseId: "W1",
            binCode: "A-01",
            quantity: 4,
            stockStateCode: "AVAILABLE",
            loadUnitKind: "BOX",
            state: { supplyStage: "ON_HAND" },
          },
          { positionId: "lu-2", warehouseId: "W1", binCode: " a-01 ", quantity: "2", stockStateCode: "AVAILABLE", loadUnitKind: "VIRTUAL" },
          "not a row",
        ],
        totalsByState: {},
        meta: {},
      }),
    );
    expect(positions.map((row) => [row.positionId, row.quantity, row.loadUnitKind])).toEqual([
      ["lu-1", 4, "BOX"],
      ["lu-2", 2, "VIRTUAL"],
    ]);
    expect(stockPlaceKey(positions[0])).toBe(stockPlaceKey(positions[1]));
    expect(stockPlaceKey(positions[0])).not.toBe(stockPlaceKey({ ...positions[0], warehouseId: "W2" }));
  });

  it("reads the snake-case spelling and a missing state as present stock", () => {
    const [row] = readVariantPositions(ok({ positions: [{ position_id: "p", warehouse_id: "W", bin_code: "B", stock_state_code: "QUARANTINE" }] }));
    expect(row).toMatchObject({ positionId: "p", warehouseId: "W", binCode: "B", stockStateCode: "QUARANTINE", quantity: 0 });
    expect(isOnHand(row.state)).toBe(true);
  });

  it.each([
    [{ supplyStage: "ON_HAND" }, true, false],
    [{ supplyStage: "INBOUND" }, false, false],
    [{ supplyStage: "ON_HAND", locationState: "IN_TRANSIT_OUT" }, true, true],
  ])("state %j: on hand %s, in transit %s", (state, onHand, transit) => {
    const [row] = readVariantPositions(ok({ positions: [{ state }] }));
    expect([isOnHand(row.state), isInTransit(row.state)]).toEqual([onHand, transit]);
  });

  it("reads no rows from an answer without positions", () => {
    expect(readVariantPositions(ok({}))).toEqual([]);
    expect(readVariantPositions(undefined)).toEqual([]);
  });
});

describe("bins", () => {
  const answer = ok({
    bins: [
      { id: "10", bin_code: "A10", warehouse_id: "W1" },
      { id: "1", bin_code: "A1", warehouse_id: "W2" },
      { id: "11", bin_code: "A11", warehouse_id: "W1" },
      { id: 2, bin_code: "a1", warehouse_id: "W1" },
    ],
    pagination: { page: 1, perPage: 200, hasNext: false },
  });

  it("a search for A1 also returns A10 and A11; exact matching keeps only A1, per warehouse", () => {
    const { bins, pagination } = readBins(answer);
    expect(findExactBin(bins, " A1 ", "W1")?.id).toBe("2");
    expect(findExactBin(bins, "A1", "W2")?.id).toBe("1");
    expect(findExactBin(bins, "A1", "W3")).toBeNull();
    expect(rowsOnBin(bins, "a1").map((bin) => bin.id)).toEqual(["1", "2"]);
    expect(pagination.hasNext).toBe(false);
  });

  it("an empty code matches no bin", () => {
    expect(findExactBin([{ id: "x", binCode: "", warehouseId: "W" }], "")).toBeNull();
  });

  it.each([
    [
      { binCode: "A1", state: "mixed", occupiedUnits: 7, variantsPresent: ["v1", "v2"], lotsPresent: ["L1"] },
      { state: "mixed", blocked: false, occupiedUnits: 7 },
    ],
    [
      { binCode: "A1", state: "blocked", blockedReason: "Umbau" },
      { state: "blocked", blocked: true, blockedReason: "Umbau" },
    ],
    [
      { binCode: "A1", state: "empty", blocked: true },
      { state: "empty", blocked: true },
    ],
    [
      { binCode: "A1", state: "reserved_for_wave" },
      { state: "", blocked: false },
    ],
  ])("bin state %j", (data, expected) => {
    expect(readBinState(ok(data))).toMatchObject(expected);
  });
});

describe("content rows and lots", () => {
  it("a content row covering two lots carries no lot code; a single-lot row does", () => {
    const { rows, pagination } = readContentRows(
      ok({
        positions: [
          { id: "lu", bin_code: "A1", warehouse_id: "W", variant_id: "v", sku: "S", quantity: 5, lot_code: null, expiry_date: null },
          { id: "lu2", bin_code: "A1", warehouse_id: "W", variant_id: "v", quantity: 1, lot_code: "L7", expiry_date: "2027-03-01" },
          { id: "empty", bin_code: "A10", warehouse_id: "W", barcode: "", label: "" },
        ],
        pagination: { totalItems: 3 },
      }),
    );
    expect(rows.map((row) => [row.lotCode, row.expiryDate])).toEqual([
      ["", ""],
      ["L7", "2027-03-01"],
      ["", ""],
    ]);
    expect(rowsOnBin(rows, "a1", "W")).toHaveLength(2);
    expect(rows[2].variantId).toBe("");
    expect(pagination.totalItems).toBe(3);
  });

  it("reads lots in either spelling", () => {
    expect(
      readLots(
        ok({
          lots: [
            { lot_code: "L1", expiry_date: "2026-01-01", bin_code: "A", quantity: 3 },
            { lotCode: "L2", expiryDate: "2026-02-01", binCode: "B", quantity: 1 },
          ],
        }),
      ),
    ).toEqual([
      { lotCode: "L1", expiryDate: "2026-01-01", binCode: "A", quantity: 3 },
      { lotCode: "L2", expiryDate: "2026-02-01", binCode: "B", quantity: 1 },
    ]);
  });
});

describe("catalogue, load units and levels", () => {
  it("finds a state's id by its code", () => {
    const states = readStockStates(ok({ stockStates: [{ id: "s1", code: "AVAILABLE", label: "Verfügbar", supply_stage: "ON_HAND" }] }));
    expect(states[0]).toMatchObject({ id: "s1", supplyStage: "ON_HAND" });
    expect(stockStateIdOf(states, " available ")).toBe("s1");
    expect(stockStateIdOf(states, "BLOCKED")).toBe("");
  });

  it("reads load units with contents and derives totals only when the server sends none", () => {
    const { loadUnits, pagination } = readLoadUnits(
      ok({
        items: [
          { id: "u1", kind: "BOX", contents: [{ variantId: "v", sku: "S", productTitle: "T", quantity: 2 }], total_quantity: 2, line_count: 1 },
          {
            id: "u2",
            kind: "PALLET",
            contents: [
              { variantId: "a", quantity: 3 },
              { variantId: "b", quantity: 4 },
            ],
          },
        ],
        pagination: { page: 1, perPage: 50, totalItems: 60, totalPages: 2 },
      }),
    );
    expect(loadUnits.map((unit) => [unit.totalQuantity, unit.lineCount])).toEqual([
      [2, 1],
      [7, 2],
    ]);
    expect(pagination).toEqual({ page: 1, perPage: 50, totalItems: 60, totalPages: 2, hasNext: true });
  });

  it("a barcode read takes the contents beside the unit, and no unit reads as null", () => {
    const unit = readLoadUnitByBarcode(ok({ loadUnit: { id: "u1", barcode: "LU-1", parent_unit_id: "p" }, contents: [{ variantId: "v", quantity: 1 }] }));
    expect(unit).toMatchObject({ id: "u1", parentUnitId: "p", totalQuantity: 1, contents: [{ variantId: "v", quantity: 1 }] });
    expect(readLoadUnitByBarcode(ok({ loadUnit: null }))).toBeNull();
  });

  it("keeps the active pick faces of the warehouse; levels of older servers count everywhere", () => {
    const levels = readBinLevels(
      ok({
        levels: [
          { binId: "1", binCode: "A1", minQty: 2, targetQty: 10 },
          { binId: "2", binCode: "A2", warehouseId: "W1", isActive: true },
          { binId: "3", binCode: "A3", warehouseId: "W2" },
          { binId: "4", binCode: "A4", warehouseId: "W1", isActive: false },
        ],
      }),
    );
    expect(levels[0]).toMatchObject({ minQty: 2, targetQty: 10, isActive: true });
    expect(activePickFaces(levels, "W1").map((level) => level.binId)).toEqual(["1", "2"]);
  });
});
