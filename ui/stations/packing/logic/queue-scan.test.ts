import { describe, expect, it } from "vitest";
import { fact } from "./queue-fact.fixture.js";
import { findByOrderNumber, pickOrderSearchHit } from "./queue-scan.js";

describe("scan lookups", () => {
  it("finds a loaded order number whatever its case", () => {
    const facts = [fact("1", { number: "A-1001" }), fact("2", { number: "A-1002" })];
    expect(findByOrderNumber(facts, " a-1002 ")?.id).toBe("2");
    expect(findByOrderNumber(facts, "A-100")).toBeNull();
    expect(findByOrderNumber(facts, " ")).toBeNull();
  });

  it.each([
    [
      "the exact number among several rows",
      [
        { id: "x", order_number: "A-10012" },
        { id: "y", order_number: "a-1001" },
      ],
      { kind: "order", id: "y" },
    ],
    ["the only row", [{ id: "x", order_number: "B-7" }], { kind: "order", id: "x" }],
    ["several rows without the number", [{ id: "x" }, { id: "y" }], { kind: "several" }],
    ["no row", [], { kind: "none" }],
  ])("%s", (_case, rows, expected) => {
    const hit = pickOrderSearchHit(rows, "A-1001");
    expect(hit.kind === "order" ? { kind: "order", id: hit.order.id } : hit).toEqual(expected);
  });
});
