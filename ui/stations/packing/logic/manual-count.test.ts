import { describe, expect, test } from "vitest";
import { applyCount, applySelection, countControls } from "./manual-count.js";
import { packLine } from "./pack-lines.fixture.js";

describe("countControls", () => {
  test.each([
    ["fresh line", {}, { checkbox: true, minus: false, plus: true, all: true }],
    ["half packed", { want: 2, packed: 1 }, { checkbox: true, minus: true, plus: true, all: true }],
    ["complete", { want: 2, packed: 2 }, { checkbox: true, minus: true, plus: false, all: false }],
    ["unselected", { selected: false, packed: 1 }, { checkbox: true, minus: false, plus: false, all: false }],
    ["non-scannable component", { _scannable: false, want: 0, selected: false }, { checkbox: false, minus: false, plus: false, all: false }],
  ])("%s", (_name, fields, controls) => {
    expect(countControls(packLine({}, fields))).toEqual(controls);
  });
});

test("count actions change only their line, and disabled ones change nothing", () => {
  const lines = [packLine({}, { want: 3 }), packLine({}, { selected: false })];
  expect(applyCount(lines, 0, "minus")).toBe(lines);
  expect(applyCount(lines, 1, "all")).toBe(lines);
  const all = applyCount(lines, 0, "all");
  expect(all.map((line) => line.packed)).toEqual([3, 0]);
  expect(applyCount(applyCount(all, 0, "minus"), 0, "plus").map((line) => line.packed)).toEqual([3, 0]);
  expect(applySelection(lines, 1, true)[1].selected).toBe(true);
  expect(applySelection([packLine({}, { _scannable: false })], 0, false)[0].selected).toBe(true);
});
