import { describe, expect, it } from "vitest";
import { orderStockLines } from "./order-stock-lines.js";
import type { OrderRecord } from "./order-record.js";

const P1 = "11111111-1111-4111-8111-111111111111";
const V1 = "22222222-2222-4222-8222-222222222222";

describe("orderStockLines", () => {
  it("keeps packable lines with a net quantity, with their variant, first code, product and whether they may be sets", () => {
    const order = {
      id: "o-1",
      shop_type: "shopify",
      line_items: JSON.stringify([
        { sku: "KS-03", quantity: 3, cancelled_quantity: 1, variant_id: V1, product_id: P1, product: { id: P1, is_set: false } },
        { sku: "SET-1", barcode: "4260", quantity: 1, variant_id: "gid://shopify/1", product: { id: P1, is_set: true } },
        { sku: "OTTO-9", quantity: 1 },
        { sku: "LL-RT", quantity: 2, cancelled_quantity: 2 },
        { title: "Tip", quantity: 1 },
      ]),
    } as unknown as OrderRecord;
    expect(orderStockLines(order)).toEqual([
      { want: 2, variantId: V1, code: "ks-03", productId: P1, setCandidate: false },
      { want: 1, variantId: null, code: "set-1", productId: P1, setCandidate: true },
      { want: 1, variantId: null, code: "otto-9", productId: null, setCandidate: true },
    ]);
  });

  it("resolves a Kaufland line by its warehouse SKU, never by the offer id in its sku", () => {
    const order = {
      id: "o-2",
      shop_type: "kaufland",
      line_items: [
        { sku: "398812307", ean: "4006381333955", quantity: 1, variant_id: null, product: { id: P1, is_set: false }, variant: { sku: "TK-1L" } },
        { sku: "398812314", ean: "4260987650013", quantity: 1, variant_id: null, product: { id: P1, is_set: false }, variant: {} },
      ],
    } as unknown as OrderRecord;
    expect(orderStockLines(order).map((line) => line.code)).toEqual(["tk-1l", "4260987650013"]);
  });
});
