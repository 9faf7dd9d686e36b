import { describe, expect, it } from "vitest";
import { dimensionsCm, dimensionsMm, gramsToKg, lineQty, mmToCm } from "./units.js";

describe("units", () => {
  it.each([
    [1234, 1.234],
    [1234.6, 1.235],
    [0, 0],
    [-5, 0],
    [null, 0],
    [undefined, 0],
  ])("gramsToKg(%s) = %s", (grams, kg) => expect(gramsToKg(grams)).toBe(kg));

  it.each([
    [355, 35.5],
    [340.4, 34],
    [0, 0],
    [null, 0],
  ])("mmToCm(%s) = %s", (mm, cm) => expect(mmToCm(mm)).toBe(cm));

  it.each([
    [
      "all three edges",
      { lengthMm: 355, widthMm: 250, heightMm: 80 },
      { length_mm: 355, width_mm: 250, height_mm: 80 },
      { length: 35.5, width: 25, height: 8 },
    ],
    ["one edge 0", { lengthMm: 355, widthMm: 0, heightMm: 80 }, null, null],
    ["none", null, null, null],
  ])("dimensions with %s", (_case, dims, mm, cm) => {
    expect(dimensionsMm(dims)).toEqual(mm);
    expect(dimensionsCm(dims)).toEqual(cm);
  });

  it.each([
    [{ quantity: 3 }, 3],
    [{ quantity: "2" }, 2],
    [{ qty: 4 }, 4],
    [{ quantity: 0 }, 1],
    [{ quantity: "viele" }, 1],
    [{}, 1],
  ])("lineQty(%j) = %s", (line, qty) => expect(lineQty(line)).toBe(qty));
});
