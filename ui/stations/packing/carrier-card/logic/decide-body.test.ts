import { describe, expect, it } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { buildDecideBody, goodsValueEur, withoutDims } from "./decide-body.js";

const order = (fields: Partial<OrderRecord>): OrderRecord => ({ id: "o-1", ...fields });

describe("goodsValueEur", () => {
  it.each([
    [
      "Σ price × quantity − discount, shipping left out",
      {
        line_items: [
          { price: "10.00", quantity: 2, total_discount: "1.50" },
          { price: 5, quantity: 1 },
        ],
        total_price: "99",
      },
      23.5,
    ],
    [
      "a discount above the line's value counts as 0, not negative",
      {
        line_items: [
          { price: 3, quantity: 1, total_discount: 5 },
          { price: 2, quantity: 1 },
        ],
      },
      2,
    ],
    ["an empty discount is 0", { line_items: [{ price: 4, quantity: 1, total_discount: "" }] }, 4],
    ["half a cent rounds up despite its binary form", { line_items: [{ price: 1.005, quantity: 1 }] }, 1.01],
    ["a line with quantity 0 falls back to total_price", { line_items: [{ price: 10, quantity: 0 }], total_price: "17.90" }, 17.9],
    ["a negative price falls back", { line_items: [{ price: -1, quantity: 1 }], total_price: 8 }, 8],
    ["a price that is no number falls back", { line_items: [{ price: "gratis", quantity: 1 }], total_price: 8 }, 8],
    ["a negative discount falls back", { line_items: [{ price: 5, quantity: 1, total_discount: -2 }], total_price: 8 }, 8],
    ["no lines → total_price", { line_items: [], total_price: "12.5" }, 12.5],
    ["no lines and no usable total → 0", { total_price: "-3" }, 0],
    ["lines as JSON text are read", { line_items: JSON.stringify([{ price: "2.50", quantity: 4 }]) }, 10],
  ] as const)("%s", (_case, fields, expected) => {
    expect(goodsValueEur(order(fields as Partial<OrderRecord>))).toBe(expected);
  });
});

describe("buildDecideBody", () => {
  const base = { land: "at", weightG: null, dimsMm: null, shopType: null, mandant: null };

  it("sends only what is known: stage 1 has neither weight nor dimensions", () => {
    expect(buildDecideBody({ ...base, order: order({ shipping_address: { zip: " " }, line_items: [] }) })).toEqual({ land: "AT", order_id: "o-1" });
  });

  it("sends all fields of a weighed and measured express parcel, dimensions in centimetres", () => {
    const body = buildDecideBody({
      order: order({
        shipping_address: { postal_code: " 1010 " },
        shipping_lines: [{ title: "DHL Express" }],
        line_items: [{ price: "19.99", quantity: 1 }],
      }),
      land: "",
      weightG: 812.6,
      dimsMm: { lengthMm: 353, widthMm: 250, heightMm: 75 },
      shopType: "shopify",
      mandant: "org-7",
    });
    expect(body).toEqual({
      land: "DE",
      order_id: "o-1",
      plz: "1010",
      sendungsart: "express",
      warenwert_eur: 19.99,
      gewicht_g: 813,
      laenge_cm: 35.3,
      breite_cm: 25,
      hoehe_cm: 7.5,
      shop_type: "shopify",
      mandant: "org-7",
    });
    expect(withoutDims(body)).not.toHaveProperty("laenge_cm");
    expect(withoutDims(body)).toMatchObject({ gewicht_g: 813, land: "DE" });
  });

  it.each([
    ["standard shipping is the server's default and never sent", [{ title: "Standardversand" }], undefined],
    ["a later express line does not count: only the primary method", [{ title: "Standard" }, { title: "Express" }], undefined],
  ])("%s", (_case, shippingLines, sendungsart) => {
    expect(buildDecideBody({ ...base, order: order({ shipping_lines: shippingLines }) }).sendungsart).toBe(sendungsart);
  });

  it("falls back from zip to postal_code to plz, and leaves out a weight of 0 and partial dimensions", () => {
    const body = buildDecideBody({
      ...base,
      order: order({ shipping_address: { zip: "", plz: "80331" } }),
      weightG: 0,
      dimsMm: { lengthMm: 100, widthMm: 0, heightMm: 10 },
    });
    expect(body).toEqual({ land: "AT", order_id: "o-1", plz: "80331" });
  });
});
