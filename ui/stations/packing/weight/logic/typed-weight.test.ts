import { describe, expect, it } from "vitest";
import { readTypedWeight, TYPED_WEIGHT_TEXTS } from "./typed-weight.js";

const { notGrams, negative } = TYPED_WEIGHT_TEXTS;

describe("a typed weight", () => {
  it.each([
    ["", null, null],
    ["   ", null, null],
    ["1250", 1250, null],
    [" 1250 ", 1250, null],
    ["0", 0, null],
    ["850,4", 850, null],
    ["850,5", 851, null],
    ["1250 g", 1250, null],
    ["1250G", 1250, null],
    // A German dot groups thousands: never 1.25 g.
    ["1.250", 1250, null],
    ["12.500,5", 12501, null],
    ["1.25", null, notGrams],
    ["1250.5", null, notGrams],
    ["1,2 kg", null, notGrams],
    ["12a", null, notGrams],
    ["g", null, notGrams],
    ["1,", null, notGrams],
    ["-5", null, negative],
    ["- 5", null, negative],
    ["9".repeat(20), null, notGrams],
  ])("%j reads as %j grams (%s)", (text, grams, problem) => {
    expect(readTypedWeight(text)).toEqual({ grams, problem });
  });
});
