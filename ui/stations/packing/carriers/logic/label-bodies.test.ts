import { describe, expect, it } from "vitest";
import { orderTo, packContext } from "./carrier-logic.fixture.js";
import { GLS_EXTRA_SERVICES, glsProductOptions } from "./gls-products.js";
import { buildGenericBody, buildGlsBody, buildJumingoBody, buildPakajoBody } from "./label-bodies.js";
import { buildPakajoOptionsQuery, readServiceOptions, toServiceOption, TARIFF_WEIGHT_REQUIRED } from "./pakajo-tariffs.js";

const DIMS = { lengthMm: 300, widthMm: 200, heightMm: 100 };

describe("generic contract bodies", () => {
  it("the generic body sends only carrier, account, warehouse and weight", () => {
    expect(buildGenericBody("ups", packContext({ weightG: 1234, dimensions: DIMS, service: "EXPRESS" }), "wh-1")).toEqual({
      carrier_code: "ups",
      credential_id: "cred-gls",
      warehouse_id: "wh-1",
      weight_kg: 1.234,
    });
    expect(buildGenericBody("ups", packContext(), null)).toEqual({ carrier_code: "ups", credential_id: "cred-gls" });
  });

  it("GLS adds dimensions in mm, the product and the extra services", () => {
    const context = packContext({ weightG: 800, dimensions: DIMS, service: "EXPRESS", extraServices: ["flexdeliveryservice"] });
    expect(buildGlsBody(context, "wh-1")).toEqual({
      carrier_code: "gls",
      credential_id: "cred-gls",
      warehouse_id: "wh-1",
      weight_kg: 0.8,
      dimensions: { length_mm: 300, width_mm: 200, height_mm: 100 },
      carrier_service: "EXPRESS",
      gls_services: ["flexdeliveryservice"],
    });
    expect(buildGlsBody(packContext({ extraServices: [] }), "wh-1")).toEqual({ carrier_code: "gls", credential_id: "cred-gls", warehouse_id: "wh-1" });
  });

  it("Jumingo sends weight and dimensions only", () => {
    expect(buildJumingoBody(packContext({ weightG: 500, dimensions: DIMS, service: "X" }), "wh-1")).toEqual({
      carrier_code: "jumingo",
      credential_id: "cred-gls",
      warehouse_id: "wh-1",
      weight_kg: 0.5,
      dimensions: { length_mm: 300, width_mm: 200, height_mm: 100 },
    });
  });

  it.each([
    ["tariff 17, category 7", "17", "7", { shipping_product_id: 17, produktcode: 7 }],
    ["tariff 0", "0", 2, { produktcode: 2 }],
    ["tariff abc", "abc", null, { produktcode: 0 }],
    ["a tariff id that is not whole", "17.5", undefined, { produktcode: 0 }],
    ["a negative category", "5", "-1", { shipping_product_id: 5, produktcode: 0 }],
  ])("Pakajo with %s", (_case, service, produktcode, expected) => {
    const body = buildPakajoBody(packContext({ service, produktcode, weightG: 900 }), "wh-1");
    expect(body).toEqual({ carrier_code: "pakajo", credential_id: "cred-gls", warehouse_id: "wh-1", weight_kg: 0.9, ...expected });
  });
});

describe("Pakajo tariff query", () => {
  it("asks with the destination's alpha-3 code, whole grams (at least 1), all three dimensions and the filters", () => {
    const context = packContext({ order: orderTo({ country_code: "AL" }), weightG: 0.4, dimensions: DIMS, shopType: "shopify", produktcode: "2" });
    expect(buildPakajoOptionsQuery(context)).toEqual({
      carrier_code: "pakajo",
      credential_id: "cred-gls",
      country_iso3: "ALB",
      weight_g: 1,
      length_mm: 300,
      width_mm: 200,
      height_mm: 100,
      shop_type: "shopify",
      produktcode: 2,
    });
    expect(buildPakajoOptionsQuery(packContext({ weightG: 2500.6, dimensions: { ...DIMS, heightMm: 0 } }))).toEqual({
      carrier_code: "pakajo",
      credential_id: "cred-gls",
      country_iso3: "DEU",
      weight_g: 2501,
    });
  });

  it.each([
    ["without weight", packContext({ weightG: 0 }), TARIFF_WEIGHT_REQUIRED],
    [
      "for an unknown country name",
      packContext({ weightG: 500, order: orderTo({ country: "Albanien" }) }),
      "Das Land in der Lieferadresse ist ungültig („Albanien“)",
    ],
  ])("refuses %s", (_case, context, message) => expect(() => buildPakajoOptionsQuery(context)).toThrow(message));

  it.each([
    [
      "a priority tariff",
      {
        id: 17,
        name: "DPD",
        price: 4.9,
        currency: "EUR",
        tracking: 1,
        carrier: "dpd",
        insured: "true",
        insuranceAmount: "500",
        signature: false,
        transitPrioFrom: 1,
        transitPrioTo: 2,
        transitEcoFrom: 3,
      },
      {
        id: "17",
        name: "DPD",
        price: 4.9,
        currency: "EUR",
        tracking: true,
        carrier: "dpd",
        insured: true,
        insuranceAmount: 500,
        signature: false,
        transitFrom: 1,
        transitTo: 2,
      },
    ],
    [
      "an economy tariff by its other id",
      { id_versandprodukt: "42", name: "Hermes", price: 3, transitEcoFrom: 2, transitEcoTo: 4 },
      {
        id: "42",
        name: "Hermes",
        price: 3,
        currency: null,
        tracking: false,
        carrier: null,
        insured: false,
        insuranceAmount: null,
        signature: false,
        transitFrom: 2,
        transitTo: 4,
      },
    ],
  ])("maps %s", (_case, raw, option) => expect(toServiceOption(raw)).toEqual(option));

  it("reads the options of data, and none from an answer without them", () => {
    expect(readServiceOptions({ success: true, data: { options: [{ id: 1, name: "A" }], cheapest: { id: 1 } } }).map((option) => option.id)).toEqual(["1"]);
    expect(readServiceOptions({ success: true, data: {} })).toEqual([]);
  });
});

describe("GLS products", () => {
  it.each([
    ["an express order", { fulfillment: { is_express: true } }, "EXPRESS"],
    ["an order express only by the shipping-line keyword", { shipping_lines: [{ title: "Standard (Teillieferung)" }] }, "PARCEL"],
    ["a standard order", {}, "PARCEL"],
  ])("%s preselects %s among all five", (_case, fields, defaultCode) => {
    const { options, defaultCode: chosen } = glsProductOptions(orderTo({ country_code: "DE" }, fields));
    expect(chosen).toBe(defaultCode);
    expect(options.map((option) => option.code)).toEqual(["PARCEL", "EXPRESS", "FREIGHT", "PHARMA", "PHARMAPLUS"]);
    expect(options.filter((option) => option.isDefault).map((option) => option.code)).toEqual([defaultCode]);
  });

  it("offers FlexDelivery on by default and ShopDelivery off", () => {
    expect(GLS_EXTRA_SERVICES.map(({ code, isDefault }) => [code, isDefault])).toEqual([
      ["flexdeliveryservice", true],
      ["shopdeliveryservice", false],
    ]);
  });
});
