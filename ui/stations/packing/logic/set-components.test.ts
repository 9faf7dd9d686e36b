import { describe, expect, it } from "vitest";
import { orderStockLines } from "./order-stock-lines.js";
import type { OrderRecord } from "./order-record.js";
import { isNestedSetVariant, normalizeSetComponents, pickComponentVariant } from "./set-components.js";

const P1 = "11111111-1111-4111-8111-111111111111";
const V1 = "22222222-2222-4222-8222-222222222222";

describe("normalizeSetComponents", () => {
  it("reads product, pieces per set, title and pinned variant; drops rows without product", () => {
    const answer = {
      success: true,
      data: {
        productSetItems: [
          { item_id: "p-a", quantity: 3, item: { title: "Napf" }, item_variant_id: "v-a" },
          { item_id: "p-b", quantity: "0", itemVariant: { id: "v-b" } },
          { item_id: "p-c", quantity: "viele" },
          { quantity: 2 },
        ],
      },
    };
    expect(normalizeSetComponents(answer)).toEqual([
      { itemProductId: "p-a", quantity: 3, title: "Napf", itemVariantId: "v-a" },
      { itemProductId: "p-b", quantity: 1, title: "", itemVariantId: "v-b" },
      { itemProductId: "p-c", quantity: 1, title: "", itemVariantId: null },
    ]);
    expect(normalizeSetComponents({ success: true, data: {} })).toEqual([]);
  });
});

describe("pickComponentVariant", () => {
  const variants = [
    { id: "v-2", position: 2 },
    { id: "v-1", position: 1 },
    { id: "v-x", position: "?" },
  ];
  it.each([
    ["a pinned variant exactly", variants, "v-2", "v-2", false],
    ["a missing pinned variant is not replaced", variants, "v-9", null, false],
    ["the only variant", [variants[0]], null, "v-2", false],
    ["no variant", [], null, null, false],
    ["several: the smallest position, marked ambiguous", variants, null, "v-1", true],
  ])("%s", (_case, list, pinned, chosen, ambiguous) => {
    const choice = pickComponentVariant(list, pinned);
    expect([choice.variant?.id ?? null, choice.ambiguous]).toEqual([chosen, ambiguous]);
  });

  it("knows a nested set by its variant's product", () => {
    expect([isNestedSetVariant({ product: { is_set: true } }), isNestedSetVariant({ product: {} }), isNestedSetVariant(null)]).toEqual([true, false, false]);
  });
});

describe("orderStockLines", () => {
  it("keeps packable lines with a net quantity, with their variant, first code, product and set hint", () => {
    const order = {
      id: "o-1",
      shop_type: "shopify",
      line_items: JSON.stringify([
        { sku: "KS-03", quantity: 3, cancelled_quantity: 1, variant_id: V1, product_id: P1, product: { is_set: false } },
        { sku: "SET-1", barcode: "4260", quantity: 1, variant_id: "gid://shopify/1", product: { id: P1 } },
        { sku: "LL-RT", quantity: 2, cancelled_quantity: 2 },
        { title: "Tip", quantity: 1 },
      ]),
    } as unknown as OrderRecord;
    expect(orderStockLines(order)).toEqual([
      { want: 2, variantId: V1, code: "ks-03", productId: P1, maybeSet: false },
      { want: 1, variantId: null, code: "set-1", productId: P1, maybeSet: true },
    ]);
  });
});
