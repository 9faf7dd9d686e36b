import { describe, expect, test } from "vitest";
import { placement, plan } from "./carts.fixture.js";
import { buildFaecher, buildOrderFaecher, fachKey, markOrderPacked, nextFachAfterShipment, nextUnpackedFachAfter, type FachEntry } from "./fach-entries.js";

describe("buildFaecher", () => {
  test("two placements of one order in one compartment make one entry with both articles; entries follow the compartment codes", () => {
    const entries = buildFaecher(
      plan("per_order", [
        ["v1", [placement("B10", "o3"), placement("B1", "o1", 2, "1")]],
        ["v2", [placement("B1", "o1", 1, "1"), placement("B2", "o2")]],
      ]),
    );
    expect(entries.map((e) => [e.compartment_code, e.compartment_display_code, e.order_id, e.items])).toEqual([
      [
        "B1",
        "1",
        "o1",
        [
          { variant_id: "v1", qty: 2 },
          { variant_id: "v2", qty: 1 },
        ],
      ],
      ["B2", "B2", "o2", [{ variant_id: "v2", qty: 1 }]],
      ["B10", "B10", "o3", [{ variant_id: "v1", qty: 1 }]],
    ]);
    expect(entries.every((e) => !e.packed && e.perVariant === undefined)).toBe(true);
  });

  test("two orders in one compartment stay two entries; a placement without code or order shows as such", () => {
    const entries = buildFaecher(plan("per_order", [["v1", [placement("C1", "o1"), placement("C1", "o2"), placement("", "")]]]));
    expect(entries.map((e) => [e.compartment_code, e.order_id])).toEqual([
      ["—", null],
      ["C1", "o1"],
      ["C1", "o2"],
    ]);
  });

  test("a cart pooled by variant: the contents per compartment, and one entry per wave order naming every compartment", () => {
    const pooled = plan("per_variant", [
      ["v2", [placement("V-02", "", 3, "2")]],
      ["v1", [placement("V-01", "", 5, "1")]],
    ]);
    expect(buildFaecher(pooled).map((e) => [e.compartment_code, e.order_id, e.perVariant, e.items])).toEqual([
      ["V-01", null, true, [{ variant_id: "v1", qty: 5 }]],
      ["V-02", null, true, [{ variant_id: "v2", qty: 3 }]],
    ]);
    const orders = buildOrderFaecher(pooled, ["o1", "o2"]);
    expect(orders.map((e) => [e.compartment_code, e.compartment_display_code, e.order_id, e.items, e.perVariant])).toEqual([
      ["V-01, V-02", "1, 2", "o1", [], true],
      ["V-01, V-02", "1, 2", "o2", [], true],
    ]);
    expect(buildOrderFaecher(plan("per_variant", []), ["o1"])[0].compartment_code).toBe("—");
  });
});

describe("the next compartment", () => {
  const entry = (code: string, orderId: string | null, packed = false): FachEntry => ({
    compartment_code: code,
    compartment_display_code: code,
    order_id: orderId,
    order_number: null,
    order_label: null,
    items: [],
    packed,
  });
  // A1 was skipped, A2 is open, A3 is the active one, A4 has no order, A5 is packed.
  const entries = [entry("A1", "o1"), entry("A2", "o2"), entry("A3", "o3"), entry("A4", null), entry("A5", "o5", true)];
  const key = (code: string) => fachKey(entries.find((e) => e.compartment_code === code) as FachEntry);

  test.each([
    ["A1", "A2", "A2"],
    ["A3", null, "A1"],
    ["A5", null, "A1"],
  ])("after %s: a skip goes to %s (never back), a shipment to %s (wrapping to the first open one)", (active, skipTo, shipTo) => {
    expect(nextUnpackedFachAfter(entries, key(active))?.compartment_code ?? null).toBe(skipTo);
    expect(nextFachAfterShipment(markOrderPacked(entries, `o${active.slice(1)}`), key(active))?.compartment_code ?? null).toBe(shipTo);
  });

  test("without an active entry both start at the top; with all packed there is none", () => {
    expect(nextUnpackedFachAfter(entries, null)?.compartment_code).toBe("A1");
    const done = entries.map((e) => ({ ...e, packed: true }));
    expect(nextFachAfterShipment(done, key("A1"))).toBeNull();
  });

  test("marking an order packed marks all its compartments and leaves the list alone when nothing changes", () => {
    const twice = [entry("B1", "o1"), entry("B2", "o1"), entry("B3", "o2")];
    expect(markOrderPacked(twice, "o1").map((e) => e.packed)).toEqual([true, true, false]);
    expect(markOrderPacked(twice, "o9")).toBe(twice);
  });
});
