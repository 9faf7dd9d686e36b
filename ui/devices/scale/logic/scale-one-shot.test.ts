import { describe, expect, it } from "vitest";
import { oneShotWeight } from "./scale-one-shot.js";

describe("oneShotWeight", () => {
  it.each([
    [9, true, null],
    [872, false, null],
    [871.6, true, 872],
    [10, true, 10],
    [9.5, true, 10],
    [Number.NaN, true, null],
    [null, true, null],
    [-20, true, null],
    [500, "true", null],
  ])("%s g, stable %s → %s", (grams, stable, expected) => {
    expect(oneShotWeight(grams, stable)).toBe(expected);
  });
});
