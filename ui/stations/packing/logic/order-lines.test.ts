import { describe, expect, test } from "vitest";
import { isPackableLineItem, lineKey, lineMatchKeys, orderedQtyGross, orderedQtyNet } from "./order-lines.js";

describe("orderedQtyNet", () => {
  test.each([
    ["quantity", { quantity: 3 }, 3],
    ["quantity as text", { quantity: "2" }, 2],
    ["qty when quantity is missing", { qty: 4 }, 4],
    ["no quantity at all counts as one", {}, 1],
    ["quantity 0 names nothing", { quantity: 0 }, 0],
    ["quantity that is not a number names nothing", { quantity: "viele" }, 0],
    ["negative quantity names nothing", { quantity: -2 }, 0],
    ["partly cancelled", { quantity: 3, cancelled_quantity: 1 }, 2],
    ["fully cancelled", { quantity: 3, cancelled_quantity: 3 }, 0],
    ["more cancelled than ordered", { quantity: 1, cancelled_quantity: 5 }, 0],
    ["cancelled that is not a number", { quantity: 2, cancelled_quantity: "x" }, 2],
    ["negative cancelled", { quantity: 2, cancelled_quantity: -1 }, 2],
    ["a line that is not an object", "line", 1],
  ])("%s", (_, line, expected) => {
    expect(orderedQtyNet(line)).toBe(expected);
  });

  test("the gross quantity ignores cancellations and reads garbage as 0", () => {
    expect(orderedQtyGross({ quantity: 3, cancelled_quantity: 3 })).toBe(3);
    expect(orderedQtyGross({ quantity: "viele" })).toBe(0);
    expect(orderedQtyGross({})).toBe(1);
  });
});

describe("isPackableLineItem", () => {
  test.each([
    ["a line that is not an object", null, "shopify", true],
    ["requires_shipping false", { sku: "A-1", requires_shipping: false }, "otto", false],
    ["requires_shipping missing", { sku: "A-1" }, "otto", true],
    ["a Shopify tip", { title: "Tip", sku: "", variant_id: null }, "shopify", false],
    ["a Shopify tip, shop type in other case", { title: " tip " }, " Shopify ", false],
    ["a Shopify tip with a SKU", { title: "Tip", sku: "TIP-1" }, "shopify", true],
    ["a Shopify tip with a variant id", { title: "Tip", variant_id: 44012345 }, "shopify", true],
    ["a Shopify line without references", { title: "Geschenkverpackung" }, "shopify", true],
    ["a tip outside Shopify", { title: "Tip" }, "woocommerce", true],
    ["quantity 0", { sku: "A-1", quantity: 0 }, "otto", false],
    ["quantity that is not a number", { sku: "A-1", quantity: "viele" }, "otto", false],
    ["qty 0 when quantity is missing", { sku: "A-1", qty: "0" }, "otto", false],
    ["no quantity at all (one unit)", { sku: "A-1" }, "otto", true],
  ])("%s", (_, line, shopType, expected) => {
    expect(isPackableLineItem(line, shopType)).toBe(expected);
  });
});

describe("line keys", () => {
  test("match keys are normalised, strongest first, without blanks or repeats", () => {
    const line = { id: 501, line_item_id: "", variant_id: " ABC ", variantId: "abc", sku: "VD3-60", title: "Vitamin D3", name: null };
    expect(lineMatchKeys(line)).toEqual({ article: ["501", "abc", "vd3-60"], title: ["vitamin d3"] });
  });

  test("a shipped package entry is keyed by SKU and title only", () => {
    expect(lineMatchKeys({ sku: "ZN-100", quantity: 2, title: "Zink" })).toEqual({ article: ["zn-100"], title: ["zink"] });
    expect(lineMatchKeys(null)).toEqual({ article: [], title: [] });
  });

  test.each([
    [{ id: 7, sku: "A" }, "7"],
    [{ line_item_id: "L-1", sku: "A" }, "L-1"],
    [{ variantId: "v", sku: " A-1 " }, " A-1 "],
    [{ name: "Tee" }, "Tee"],
    [{}, ""],
  ])("lineKey of %j is %j", (line, expected) => {
    expect(lineKey(line)).toBe(expected);
  });
});
