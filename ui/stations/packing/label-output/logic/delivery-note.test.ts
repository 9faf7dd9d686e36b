import { describe, expect, it } from "vitest";
import { resolveDeliveryNoteWarehouseId } from "./delivery-note.js";

const LIST = [
  { id: "w-closed", is_active: false },
  { id: "w-open", is_active: true },
  { id: "w-saved", is_active: true },
];

describe("the warehouse of a delivery note", () => {
  it.each([
    ["the station warehouse first", "w-station", "w-saved", LIST, "w-station"],
    ["the stored one when the list holds it", null, "w-saved", LIST, "w-saved"],
    ["the stored one when no list is loaded", null, "w-saved", null, "w-saved"],
    ["neither station nor stored: the first active of the list", null, null, LIST, "w-open"],
    ["a stored one the list does not hold: the first active", null, "w-gone", LIST, "w-open"],
    [
      "no active one: the list's first",
      null,
      null,
      [
        { id: "a", isActive: false },
        { id: "b", isActive: false },
      ],
      "a",
    ],
    ["an empty list: none", null, null, [], null],
    ["nothing at all: none", null, null, null, null],
  ])("%s", (_case, station, stored, list, expected) => {
    expect(resolveDeliveryNoteWarehouseId(station, stored, list)).toBe(expected);
  });
});
