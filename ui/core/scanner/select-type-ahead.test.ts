import { describe, expect, it } from "vitest";
import { chooseTypeAheadOption } from "./select-type-ahead.js";

const OPTIONS = [
  { text: "Apfel", disabled: false },
  { text: "Birne", disabled: false },
  { text: "Banane", disabled: false },
  { text: "Brot", disabled: true },
  { text: "Ｚitrone", disabled: false },
];

describe("chooseTypeAheadOption", () => {
  it.each([
    ["first match", null, "b", 0, 1, "b"],
    ["appends within a second", { query: "b", time: 0 }, "a", 500, 2, "ba"],
    ["starts again after a second", { query: "b", time: 0 }, "a", 1000, 0, "a"],
    ["falls back to the new characters", { query: "b", time: 0 }, "z", 100, 4, "z"],
    ["compares case-insensitively and compatibility-normalised", null, "ZI", 0, 4, "zi"],
    ["skips disabled options", null, "br", 0, null, "br"],
    ["nothing matches", null, "q", 0, null, "q"],
  ] as const)("%s", (_name, previous, chars, time, index, query) => {
    expect(chooseTypeAheadOption(OPTIONS, previous, chars, time)).toEqual({ index, state: { query, time } });
  });
});
