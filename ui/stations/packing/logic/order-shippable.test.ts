import { describe, expect, test } from "vitest";
import {
  type PackableInput,
  hasAnyShippingAddressField,
  hasLineItems,
  isOrderFullyShippedAfterRound,
  isOrderPackableAtStation,
  isOrderPackableForPacktisch,
  isOrderRecordPackable,
  orderShopType,
} from "./order-shippable.js";
import type { OrderRecord } from "./order-record.js";
import { createShippedSession } from "./shipped-session.js";

describe("hasAnyShippingAddressField", () => {
  test.each([
    ["an address object", { city: "Berlin" }, true],
    ["an object of blank and non-text values", { city: "  ", zip: 12345, name: null }, false],
    ["JSON text of an address", '{"address1":"Lindenstraße 12"}', true],
    ["JSON text of an empty object", "{}", false],
    ["text that is not JSON", "Lindenstraße 12, 12345 Berlin", true],
    ["blank text", "   ", false],
    ["JSON text of a list", '["Berlin"]', false],
    ["JSON text null", "null", false],
    ["a list", ["Berlin"], false],
    ["missing", undefined, false],
  ])("%s", (_, address, expected) => {
    expect(hasAnyShippingAddressField(address)).toBe(expected);
  });
});

describe("hasLineItems", () => {
  test.each([
    ["a list", [{ sku: "A" }], true],
    ["an empty list", [], false],
    ["JSON text of a list", '[{"sku":"A"}]', true],
    ["JSON text of an empty list", " [] ", false],
    ["JSON text that is not a list", '{"sku":"A"}', true],
    ["text that is not JSON", "A-1 x2", true],
    ["blank text", "", false],
    ["null", null, false],
    ["an object", { sku: "A" }, false],
  ])("%s", (_, lines, expected) => {
    expect(hasLineItems(lines)).toBe(expected);
  });
});

describe("orderShopType", () => {
  test.each([
    [{ shop_type: "otto", shopType: "amazon" }, "otto"],
    [{ shop_type: " ", shopType: "amazon" }, "amazon"],
    [{ shop: { type: "kaufland", platform: "x" } }, "kaufland"],
    [{ shop: { shop_type: "ebay" } }, "ebay"],
    [{ shop: '{"platform":"woocommerce"}' }, "woocommerce"],
    [{}, ""],
  ])("%j → %j", (fields, expected) => {
    expect(orderShopType({ id: "o", ...fields } as OrderRecord)).toBe(expected);
  });
});

const packable: PackableInput = {
  status: "PENDING",
  financialStatus: "PAID",
  fulfillmentStatus: "UNSHIPPED",
  shippingAddress: { city: "Berlin" },
  lineItems: [{ sku: "A-1", quantity: 2 }],
  fulfillments: [],
  shopType: "shopify",
};

describe("isOrderPackableForPacktisch", () => {
  test.each<[string, Partial<PackableInput>, boolean]>([
    ["an open, paid order", {}, true],
    ["status in other case and with blanks", { status: " pending " }, true],
    ["awaiting payment", { status: "PENDING_PAYMENT" }, false],
    ["completed", { status: "COMPLETED" }, false],
    ["cancelled", { status: "CANCELLED" }, false],
    ["no status", { status: "" }, false],
    ["an unknown status", { status: "ON_HOLD" }, false],
    ["unpaid", { financialStatus: "UNPAID" }, false],
    ["payment pending although the order is pending", { financialStatus: "PENDING" }, false],
    ["partly paid", { financialStatus: "partially_paid" }, false],
    ["no payment status", { financialStatus: "" }, true],
    ["an unknown payment status", { financialStatus: "AUTHORIZED" }, true],
    ["shipped", { fulfillmentStatus: "SHIPPED" }, false],
    ["fulfilled (Shopify)", { fulfillmentStatus: "FULFILLED" }, false],
    ["returned", { fulfillmentStatus: "RETURNED" }, false],
    ["partly shipped with a remainder", { fulfillmentStatus: "PARTIALLY_SHIPPED" }, true],
    ["unfulfilled", { fulfillmentStatus: "UNFULFILLED" }, true],
    ["an unknown fulfilment status", { fulfillmentStatus: "IN_PROGRESS" }, true],
    ["no address", { shippingAddress: "{}" }, false],
    ["no lines", { lineItems: [] }, false],
    ["only a tip", { lineItems: [{ title: "Tip" }] }, false],
    ["every line shipped", { fulfillments: [{ package_info: { products: [{ sku: "A-1", quantity: 2 }] } }] }, false],
    ["list row with JSON text", { shippingAddress: '{"city":"Berlin"}', lineItems: '[{"sku":"A-1"}]', fulfillments: undefined }, true],
  ])("%s", (_, change, expected) => {
    expect(isOrderPackableForPacktisch({ ...packable, ...change })).toBe(expected);
  });

  test("a record is judged with its own fields and the shop type of its shop", () => {
    const order: OrderRecord = {
      id: "o-1",
      status: "PENDING",
      shop: { type: "shopify" },
      shipping_address: { city: "Berlin" },
      line_items: [{ title: "Tip" }],
    };
    expect(isOrderRecordPackable(order)).toBe(false);
    expect(isOrderRecordPackable({ ...order, shop: { type: "otto" } })).toBe(true);
  });

  test("the packing station leaves out what it shipped in this session", () => {
    const order: OrderRecord = { id: "o-2", status: "PENDING", shipping_address: { city: "Berlin" }, line_items: [{ sku: "A" }] };
    const session = createShippedSession();
    expect(isOrderPackableAtStation(order, session)).toBe(true);
    session.markOrderShipped("o-2");
    expect(isOrderPackableAtStation(order, session)).toBe(false);
  });
});

describe("isOrderFullyShippedAfterRound", () => {
  const line = (open: number, want: number, selected: boolean, isSetParent = false) => ({ open, want, selected, isSetParent });

  test.each([
    ["every open line selected", [line(2, 2, true), line(1, 1, true)], true],
    ["an open line left out", [line(2, 2, true), line(1, 1, false)], false],
    ["a shipped line left out", [line(2, 2, true), line(0, 1, false)], true],
    ["a shipped line selected again", [line(0, 3, true)], true],
    ["a set header is ignored", [line(5, 0, false, true), line(1, 1, true)], true],
    ["only set headers", [line(0, 0, false, true)], false],
    ["no lines", [], false],
  ])("%s", (_, lines, expected) => {
    expect(isOrderFullyShippedAfterRound(lines)).toBe(expected);
  });
});
