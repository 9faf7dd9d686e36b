import { describe, expect, test } from "vitest";
import { leaveConfirmation, packKeyAction, skipCountOf, type KeyContext } from "./pack-navigation.js";
import { packLine } from "./pack-lines.fixture.js";

describe("packKeyAction", () => {
  const ctx: KeyContext = {
    view: "pack",
    modifier: false,
    dialogOpen: false,
    focusInControl: false,
    hasLabel: false,
    readOnly: false,
    canCreateLabel: true,
    busy: false,
    cartContext: false,
  };
  test.each<[string, string, Partial<KeyContext>, string | null]>([
    ["F2 skips before the label", "F2", {}, "skip"],
    ["F2 inside the weight field still skips", "F2", { focusInControl: true }, "skip"],
    ["F2 after the label opens the next order", "F2", { hasLabel: true }, "next-order"],
    ["F2 after the label in a cart opens the next compartment", "F2", { hasLabel: true, cartContext: true }, "next-compartment"],
    ["F2 read-only does nothing", "F2", { readOnly: true }, null],
    ["any key with an open dialog does nothing", "F2", { dialogOpen: true }, null],
    ["modifiers do nothing", "F2", { modifier: true }, null],
    ["outside the pack view nothing", "F2", { view: "start" }, null],
    ["Enter runs the label", "Enter", {}, "label"],
    ["Enter in a field does nothing", "Enter", { focusInControl: true }, null],
    ["Enter without a passing gate does nothing", "Enter", { canCreateLabel: false }, null],
    ["Enter while busy does nothing", "Enter", { busy: true }, null],
    ["Enter after the label does nothing", "Enter", { hasLabel: true }, null],
  ])("%s", (_name, key, change, action) => {
    expect(packKeyAction(key, { ...ctx, ...change })).toBe(action);
  });
});

test("leaving asks only when counted progress would be lost", () => {
  const counted = [packLine({}, { want: 2, packed: 1 })];
  expect(leaveConfirmation("back", counted, false)).toEqual({
    title: "Packen abbrechen?",
    text: "Der lokal gesicherte Pack-Fortschritt dieses Auftrags wird verworfen.",
  });
  expect(leaveConfirmation("skip", counted, false)?.title).toBe("Auftrag überspringen?");
  expect(leaveConfirmation("back", counted, true)).toBeNull();
  expect(leaveConfirmation("back", [packLine({})], false)).toBeNull();
});

test.each([
  [{ success: true, data: { skipCount: 3 } }, 3],
  [{ success: true, data: {} }, null],
  [null, null],
])("skip count of %j", (answer, count) => {
  expect(skipCountOf(answer)).toBe(count);
});
