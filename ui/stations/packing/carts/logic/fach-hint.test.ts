import { expect, test } from "vitest";
import { cart, handoff, placement, plan } from "./carts.fixture.js";
import { fachHintFor, fachHintText, type CartJobView } from "./fach-hint.js";
import { fachKey, type FachEntry } from "./fach-entries.js";

const entry = (code: string, orderId: string, fields: Partial<FachEntry> = {}): FachEntry => ({
  compartment_code: code,
  compartment_display_code: fields.compartment_display_code ?? code,
  order_id: orderId,
  order_number: null,
  order_label: null,
  items: [],
  packed: false,
  ...fields,
});

function job(entries: FachEntry[], active: FachEntry | null, cartContext = true): CartJobView {
  return { cartContext, cart: cart("c7", { label: "7" }), entries, activeEntryKey: active ? fachKey(active) : null };
}

const a2 = entry("A-02", "o1", { compartment_display_code: "2" });
const pooled = entry("V-01, V-02", "o1", { compartment_display_code: "1, 2", perVariant: true });
const noCode = entry("—", "o1");
const placed = { compartment_code: "P-09", compartment_display_code: "9", cart_label: "3", cart_barcode: "PU-003" };
const readyPlan = [handoff("c5", { cart: { label: "5" }, plan: plan("per_order", [["v1", [placement("R-04", "o1", 1, "4")]]], "c5") })];

test.each([
  ["the active compartment of the cart being unloaded", { id: "o1", packwagen_placement: placed }, job([a2], a2), readyPlan, "Wagen Nr. 7 · Fach 2"],
  ["the order's own placement when no compartment is active", { id: "o1", packwagen_placement: placed }, job([a2], null), readyPlan, "Wagen Nr. 3 · Fach 9"],
  ["a placement without cart label names the barcode", { id: "o1", packwagen_placement: { ...placed, cart_label: null } }, null, [], "Wagen PU-003 · Fach 9"],
  ["a ready cart's plan", { id: "o1", packwagen_placement: null }, null, readyPlan, "Wagen Nr. 5 · Fach 4"],
  ["an order of a cart pooled by variant: the cart and all its compartments", { id: "o1" }, job([pooled], pooled), [], "Wagen Nr. 7 · Fächer 1, 2"],
  ["a compartment without code: the cart only", { id: "o1" }, job([noCode], noCode), [], "Wagen Nr. 7"],
])("%s", (_name, order, cartJob, ready, text) => {
  const hint = fachHintFor(order, cartJob, ready);
  expect(hint && fachHintText(hint)).toBe(text);
});

test.each([
  ["an order opened by scan that is not on the cart", { id: "other" }, job([a2], a2)],
  ["the cart context has ended", { id: "o1" }, job([a2], a2, false)],
  ["a placement without compartment code", { id: "o1", packwagen_placement: { cart_label: "3" } }, null],
])("no hint: %s", (_name, order, cartJob) => {
  expect(fachHintFor(order, cartJob, [])).toBeNull();
});
