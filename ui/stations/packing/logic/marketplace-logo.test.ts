import { describe, expect, test } from "vitest";
import { isKauflandOrder, marketplaceLogo } from "./marketplace-logo.js";
import type { OrderRecord } from "./order-record.js";

const order = (fields: Partial<OrderRecord>): OrderRecord => ({ id: "o-1", ...fields });

describe("marketplaceLogo", () => {
  test.each<[string, Partial<OrderRecord>, string | null, string | null]>([
    ["an exact shop type", { shop_type: "kaufland" }, "Kaufland", "/assets/logos/kaufland.svg"],
    ["a shop type in other case", { shop_type: " eBay " }, "eBay", "/assets/logos/ebay.svg"],
    ["a shop type containing a key", { shop_type: "otto-market" }, "Otto", "/assets/logos/otto.svg"],
    ["a country variant", { shopType: "amazon_de" }, "Amazon", "/assets/logos/amazon.svg"],
    ["a wide logo", { shop: { type: "shop_apotheke" } }, "Shop Apotheke", "/assets/logos/shop-apotheke.svg"],
    ["a shop type outside the table", { shop_type: "woocommerce" }, null, null],
    ["no shop type", {}, null, null],
    [
      "an Amazon order behind WooCommerce",
      { shop_type: "woocommerce", integration_meta: { _wpla_amazon_order_id: "302-1" } },
      "Amazon",
      "/assets/logos/amazon.svg",
    ],
    ["a plain Shopify order", { shop_type: "shopify" }, "Shopify", "/assets/logos/shopify.svg"],
    ["a sales channel behind Shopify", { shop_type: "shopify", tags: "DocMorris" }, "DocMorris", "/assets/logos/docmorris.svg"],
    [
      "a conflicting sales channel",
      { shop_type: "shopify", tags: "DocMorris", note_attributes: [{ name: "PARENT_ORDER_SN", value: "PO-1" }] },
      "TEMU (Konflikt)",
      "/assets/logos/temu.svg",
    ],
  ])("%s", (_, fields, label, src) => {
    const logo = marketplaceLogo(order(fields));
    expect(logo?.label ?? null).toBe(label);
    expect(logo?.src ?? null).toBe(src);
  });

  test("knows which logos are wide", () => {
    expect(marketplaceLogo(order({ shop_type: "temu" }))?.wide).toBe(true);
    expect(marketplaceLogo(order({ shop_type: "otto" }))?.wide).toBe(false);
  });

  test("Kaufland orders are recognised by their logo", () => {
    expect(isKauflandOrder(order({ shop_type: "kaufland_de" }))).toBe(true);
    expect(isKauflandOrder(order({ shop_type: "otto" }))).toBe(false);
  });
});
