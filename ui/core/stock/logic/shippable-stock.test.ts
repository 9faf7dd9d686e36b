import { describe, expect, it } from "vitest";
import { binRoutePreference, isRouteBin, orderRouteBin, shippableOnHand, stockShortfall } from "./shippable-stock.js";
import { readVariantPosition } from "./stock-records.js";

const position = (quantity: number, stockStateCode: string, state: object = {}) => readVariantPosition({ quantity, stockStateCode, state });

describe("shippableOnHand", () => {
  it.each([
    [
      "available on hand counts; quarantine and transit do not",
      [
        position(5, "AVAILABLE", { supplyStage: "ON_HAND" }),
        position(3, "QUARANTINE", { supplyStage: "ON_HAND" }),
        position(4, "AVAILABLE", { supplyStage: "IN_TRANSIT" }),
      ],
      5,
    ],
    ["without a state code a released quality counts", [position(2, "", { qualityState: "RELEASED" })], 2],
    ["without a state code a blocked quality does not", [position(2, "", { qualityState: "BLOCKED" })], 0],
    ["a blocked state with released quality does not", [position(2, "BLOCKED", { qualityState: "RELEASED" })], 0],
    ["reserved available stock counts", [position(3, "AVAILABLE", { availabilityState: "RESERVED" })], 3],
    ["fractions round down", [position(1.5, "AVAILABLE"), position(1.2, "")], 2],
    ["negative rows are ignored", [position(-4, "AVAILABLE"), position(1, "AVAILABLE")], 1],
  ])("%s", (_case, positions, expected) => {
    expect(shippableOnHand(positions)).toBe(expected);
  });
});

describe("stockShortfall", () => {
  it.each([
    [3, 1, 2],
    [3, 3, 0],
    [3, 0, 0],
    [3, null, 0],
  ])("want %d, here %j → %d", (want, here, missing) => {
    expect(stockShortfall(want, here)).toBe(missing);
  });
});

describe("route bins", () => {
  it.each([
    [[["EGPZ-01", "A-05"], ["egre-10"]], "egre-10"],
    [[["B-01"], ["A-05"]], "A-05"],
    [[["EGPZ-01", " "]], null],
    [[], null],
  ])("%j → %j", (bins, routeBin) => {
    expect(orderRouteBin(bins)).toBe(routeBin);
  });

  it("packing-zone bins are no route bins; rack bins come first", () => {
    expect([isRouteBin(" egpz-3"), isRouteBin("A-1"), binRoutePreference("EGRE-1"), binRoutePreference("A-1")]).toEqual([false, true, 0, 1]);
  });
});
