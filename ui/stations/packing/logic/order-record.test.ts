import { describe, expect, test } from "vitest";
import { readList, readListOrNull, readObject, toOrderRecord } from "./order-record.js";

describe("readObject", () => {
  test.each([
    ["an object", { city: "Berlin" }, { city: "Berlin" }],
    ["JSON text of an object", '{"city":"Berlin"}', { city: "Berlin" }],
    ["JSON text of a list", '[{"city":"Berlin"}]', null],
    ["text that is not JSON", "Lindenstraße 12", null],
    ["a list", [{ city: "Berlin" }], null],
    ["null", null, null],
    ["a number", 42, null],
    ["a date object", new Date(0), null],
  ])("%s", (_, value, expected) => {
    expect(readObject(value)).toEqual(expected);
  });

  test("hands back the given object itself, never a copy written elsewhere", () => {
    const address = { city: "Berlin" };
    expect(readObject(address)).toBe(address);
  });
});

describe("readList", () => {
  test.each([
    ["a list", [1, 2], [1, 2], [1, 2]],
    ["JSON text of a list", "[1,2]", [1, 2], [1, 2]],
    ["JSON text of an object", '{"a":1}', [], null],
    ["text that is not JSON", "[1,", [], null],
    ["missing", undefined, [], null],
    ["an object", { a: 1 }, [], null],
  ])("%s", (_, value, list, orNull) => {
    expect(readList(value)).toEqual(list);
    expect(readListOrNull(value)).toEqual(orNull);
  });
});

describe("toOrderRecord", () => {
  test("keeps rows with a text id, as they are", () => {
    const row = { id: "6f1c2a0e-3b4d-4c5e-8f70-1a2b3c4d5e01", line_items: "[]" };
    expect(toOrderRecord(row)).toBe(row);
  });

  test.each([[null], ["id"], [[{ id: "x" }]], [{ id: 17 }], [{ id: "  " }], [{ order_number: "#1" }]])("rejects %j", (value) => {
    expect(toOrderRecord(value)).toBeNull();
  });
});
