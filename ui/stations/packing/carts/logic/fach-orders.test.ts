import { expect, test } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { applyFachOrders } from "./fach-orders.js";
import type { FachEntry } from "./fach-entries.js";

const V1 = "11111111-1111-4111-8111-111111111111";
const V2 = "22222222-2222-4222-8222-222222222222";

const entry = (orderId: string, fields: Partial<FachEntry> = {}): FachEntry => ({
  compartment_code: "A1",
  compartment_display_code: "1",
  order_id: orderId,
  order_number: null,
  order_label: null,
  items: [{ variant_id: V1, qty: 1 }],
  packed: false,
  ...fields,
});

const order = (id: string, fields: Partial<OrderRecord> = {}): OrderRecord => ({
  id,
  order_number: `WC-${id}`,
  customer: { first_name: "Ada", last_name: "Lovelace", email: "ada@example.org" },
  fulfillment_status: "UNSHIPPED",
  line_items: [
    { variant_id: V1, sku: "GS-500", title: "Gartenschere", quantity: 2 },
    { variant_id: "shop-77", _wmsVariantId: V2, sku: "GH-M", quantity: "1" },
  ],
  ...fields,
});

test("orders fill number and customer, mark what was shipped elsewhere, and give the articles of an order on a cart pooled by variant", () => {
  const entries = [entry("o1"), entry("o2"), entry("o3", { perVariant: true, items: [] }), entry("gone", { order_number: null })];
  const orders = new Map<string, OrderRecord | null>([
    ["o1", order("o1")],
    ["o2", order("o2", { fulfillment_status: "FULFILLED", customer: null, email: "shop@example.org" })],
    ["o3", order("o3", { customer: { email: "kunde@example.org" } })],
    ["gone", null],
  ]);
  const { entries: resolved, variantLabels } = applyFachOrders(entries, orders);
  expect(resolved.map((e) => [e.order_number, e.order_label, e.packed])).toEqual([
    ["WC-o1", "Ada Lovelace", false],
    ["WC-o2", "shop@example.org", true],
    ["WC-o3", "kunde@example.org", false],
    [null, null, false],
  ]);
  // A per-order compartment keeps what the plan put into it; a pooled cart's order takes its own lines.
  expect(resolved[0].items).toEqual([{ variant_id: V1, qty: 1 }]);
  expect(resolved[2].items).toEqual([
    { variant_id: V1, qty: 2 },
    { variant_id: V2, qty: 1 },
  ]);
  expect(variantLabels.get(V1)).toBe("Gartenschere (GS-500)");
  expect(variantLabels.get(V2)).toBe("GH-M");
});
