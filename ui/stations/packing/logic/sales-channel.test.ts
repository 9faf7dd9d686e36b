import { describe, expect, test } from "vitest";
import type { OrderRecord } from "./order-record.js";
import { orderSalesChannel, orderTags } from "./sales-channel.js";

const shopifyOrder = (fields: Partial<OrderRecord>): OrderRecord => ({ id: "o-1", order_number: "#1002", shop_type: "shopify", ...fields });
const attrs = (...pairs: [string, unknown][]) => pairs.map(([name, value]) => ({ name, value }));

describe("orderTags", () => {
  test.each([
    [
      ["a", " b ", ""],
      ["a", "b"],
    ],
    ['["TikTokOrderID: 577", " x "]', ["TikTokOrderID: 577", "x"]],
    ["DocMorris, Rezept ,, ", ["DocMorris", "Rezept"]],
    [null, []],
  ])("%j → %j", (tags, expected) => {
    expect(orderTags(tags)).toEqual(expected);
  });
});

describe("orderSalesChannel", () => {
  test.each<[string, Partial<OrderRecord>, Record<string, unknown> | null]>([
    ["a plain Shopify order", { tags: "Stammkunde" }, null],
    [
      "Temu",
      { note_attributes: attrs(["PARENT_ORDER_SN", " PO-211-0815 "]) },
      { key: "temu", label: "TEMU", wide: true, externalNumber: "PO-211-0815", conflict: false },
    ],
    ["TikTok", { tags: "TikTokOrderID: 5770001, VIP" }, { key: "tiktok", label: "TikTok", wide: false, externalNumber: "5770001", conflict: false }],
    ["TikTok with two different numbers", { tags: ["TikTokOrderID:1", "TikTokOrderID:2"] }, { key: "tiktok", externalNumber: "1", conflict: true }],
    [
      "Fressnapf by the origin attribute",
      { note_attributes: attrs(["Order placed from", "DE - Fressnapf Tiernahrungs GmbH"], ["Order_id", "FN-1"]) },
      { key: "fressnapf", label: "Fressnapf", externalNumber: "FN-1", conflict: false },
    ],
    [
      "Shop Apotheke by the tenant attribute",
      { note_attributes: attrs(["Tenant_id", "Shop Apotheke"]) },
      { key: "shopapotheke", label: "Shop Apotheke", externalNumber: null, conflict: false },
    ],
    ["Shop Apotheke by tag only", { tags: "Mirakl, Shop Apotheke" }, { key: "shopapotheke", conflict: false }],
    [
      "Shop Apotheke by attribute, Fressnapf by tag",
      { note_attributes: attrs(["Order placed from", "Shop Apotheke"]), tags: "DE - Fressnapf Tiernahrungs GmbH" },
      { key: "shopapotheke", label: "Shop Apotheke", conflict: true },
    ],
    ["an origin outside the two marketplaces", { note_attributes: attrs(["Order placed from", "Zalando"]), tags: "Shop Apotheke" }, null],
    ["DocMorris", { tags: ["DocMorris"] }, { key: "docmorris", label: "DocMorris", externalNumber: "#1002", conflict: false }],
    ["Temu and DocMorris at once", { note_attributes: attrs(["PARENT_ORDER_SN", "PO-1"]), tags: "DocMorris" }, { key: "temu", conflict: true }],
    [
      "an attribute with contradicting values",
      { note_attributes: attrs(["Order placed from", "Shop Apotheke"], ["Order_id", "A-1"], ["Order_id", "A-2"]) },
      { key: "shopapotheke", externalNumber: null, conflict: true },
    ],
    [
      "a repeated attribute with the same value",
      { note_attributes: attrs(["PARENT_ORDER_SN", "PO-1"], ["PARENT_ORDER_SN", " PO-1"]) },
      { key: "temu", externalNumber: "PO-1", conflict: false },
    ],
    ["attributes as JSON text", { note_attributes: JSON.stringify(attrs(["PARENT_ORDER_SN", "PO-9"])) }, { key: "temu", externalNumber: "PO-9" }],
    ["a tag that names a built-in property", { tags: "constructor, toString" }, null],
  ])("%s", (_, fields, expected) => {
    const channel = orderSalesChannel(shopifyOrder(fields));
    if (expected === null) expect(channel).toBeNull();
    else expect(channel).toMatchObject(expected);
  });

  test("carries the logo of the channel", () => {
    expect(orderSalesChannel(shopifyOrder({ tags: "Shop Apotheke" }))?.src).toBe("/assets/logos/shop-apotheke.svg");
  });

  test("only Shopify shops have sales channels behind them", () => {
    expect(orderSalesChannel({ id: "o-1", shop_type: "woocommerce", tags: "DocMorris" })).toBeNull();
    expect(orderSalesChannel({ id: "o-1", shop: { platform: " Shopify " }, tags: "DocMorris" })?.key).toBe("docmorris");
  });
});
