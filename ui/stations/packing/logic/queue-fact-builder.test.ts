import { describe, expect, it } from "vitest";
import { createQueueFactCache, queueFact, type QueueOverlay } from "./queue-fact-builder.js";
import type { OrderRecord } from "./order-record.js";

const shops = new Map([["shop-1", { name: "Pfotenglück", orgId: "org-1", orgName: "Tierbedarf GmbH" }]]);
const noOverlay: QueueOverlay = { holds: new Map(), skips: new Map(), stock: new Map() };

function order(change: Partial<OrderRecord> = {}): OrderRecord {
  return {
    id: "6f1c2a0e-3b4d-4c5e-8f70-1a2b3c4d5e01",
    order_number: "#1001",
    shop_order_id: "5523019874311",
    shop_id: "shop-1",
    shop_type: "woocommerce",
    fulfillment_status: "PARTIALLY_SHIPPED",
    created_at: "2026-12-14T08:00:00+01:00",
    email: "jana@example.de",
    customer: { first_name: "Jana", last_name: "Kunde" },
    shipping_address: JSON.stringify({
      first_name: "Jana",
      last_name: "Müller",
      address1: "Packstation 123",
      address2: "1234567",
      zip: "12345",
      city: "Wien",
      country: "Österreich",
    }),
    line_items: [
      { id: "1", sku: "HF-10", barcode: "4260123450017", product_title: "Hundefutter Lamm", title: "Default Title", quantity: 2, requires_shipping: true },
      { id: "2", sku: "LEINE", title: "Leine rot", quantity: 1, requires_shipping: true },
    ],
    shipping_lines: [{ title: "DHL Express" }],
    ...change,
  };
}

describe("queueFact", () => {
  it("reads an order with a written-out country, a parcel locker and two lines", () => {
    const fact = queueFact(order(), shops);
    expect(fact).toMatchObject({
      number: "#1001",
      createdAt: Date.parse("2026-12-14T07:00:00Z"),
      express: true,
      partial: true,
      shop: "Pfotenglück",
      channel: "Pfotenglück",
      org: "Tierbedarf GmbH",
      customer: "Jana Müller",
      country: "AT",
      zip: "12345",
      positions: 2,
      units: 3,
      singleSku: null,
      firstTitle: "Hundefutter Lamm",
      firstQty: 2,
      shipping: "DHL Express",
      packstation: true,
      addressIncomplete: false,
    });
    expect(fact.search).toContain("4260123450017");
    expect(fact.search).toContain("jana kunde");
    expect(fact.search).toContain("5523019874311");
  });

  it.each([
    ["no order number: the marketplace number", { order_number: null }, { number: "5523019874311" }],
    ["no numbers: the id's start", { order_number: "", shop_order_id: null }, { number: "6f1c2a0e" }],
    ["an unknown shop", { shop_id: "abcdef123456" }, { shop: "abcdef12", channel: "—", org: "" }],
    ["an unparsable date", { created_at: "gestern" }, { createdAt: 0 }],
    [
      "one line left: its SKU",
      { line_items: [{ sku: " LEINE ", title: "Leine", quantity: 1, requires_shipping: true }] },
      { singleSku: "LEINE", positions: 1 },
    ],
    [
      "an address without street and country",
      { shipping_address: { name: "Max", zip: "1", city: "X", country: "Narnia" } },
      { addressIncomplete: true, country: "", customer: "Max" },
    ],
    ["no recipient on the address: the customer", { shipping_address: { city: "Berlin" } }, { customer: "Jana Kunde" }],
  ])("%s", (_case, change, expected) => {
    expect(queueFact(order(change), shops)).toMatchObject(expected);
  });
});

describe("createQueueFactCache", () => {
  it("builds once per record and shop map, and lays the current hold, skips and stock over it", () => {
    const factOf = createQueueFactCache();
    const record = order();
    const first = factOf(record, shops, noOverlay);
    record.order_number = "#changed-in-place";
    const hold = { id: "h", orderId: record.id, reasonCode: "X", note: "", heldByUserId: "", heldAt: "" };
    const overlaid = factOf(record, shops, { holds: new Map([[record.id, hold]]), skips: new Map([[record.id, 3]]), stock: new Map([[record.id, "none"]]) });
    expect(overlaid).toMatchObject({ number: first.number, held: hold, skips: 3, stock: "none" });
    expect(factOf(record, new Map(shops), noOverlay).number).toBe("#changed-in-place");
    expect(factOf({ ...record, order_number: "#new" }, shops, noOverlay).number).toBe("#new");
  });
});
