import { describe, expect, it } from "vitest";
import { orderTo, packContext } from "./carrier-logic.fixture.js";
import { buildDhlBody, buildProducts, readDhlValidation } from "./dhl-body.js";
import { clampDimsToKleinpaket, dhlAllowedProducts, dhlProductOptions } from "./dhl-products.js";

describe("DHL products by destination", () => {
  it.each([
    ["DE", ["V62KP", "V01PAK", "V62WP"], "V62KP"],
    ["at", ["V53WPAK", "V54EPAK", "V66WPI"], "V53WPAK"],
    ["FR", ["V53WPAK", "V54EPAK", "V66WPI"], "V53WPAK"],
    ["CH", ["V53WPAK", "V66WPI"], "V53WPAK"],
    ["US", ["V53WPAK", "V66WPI"], "V53WPAK"],
  ])("%s", (a2, codes, defaultCode) => {
    expect(dhlAllowedProducts(a2)).toEqual({ codes, defaultCode });
    const options = dhlProductOptions(a2);
    expect(options.defaultCode).toBe(defaultCode);
    expect(options.options[0]).toMatchObject({ code: defaultCode, isDefault: true });
    expect(options.options.filter((option) => option.isDefault)).toHaveLength(1);
  });

  it("lists the default first and the others in table order, with their names", () => {
    expect(dhlProductOptions("DE").options).toEqual([
      { code: "V62KP", name: "DHL Warenpost Kleinpaket", isDefault: true },
      { code: "V01PAK", name: "DHL Paket", isDefault: false },
      { code: "V62WP", name: "DHL Warenpost", isDefault: false },
    ]);
  });

  it.each([
    [
      { lengthMm: 350, widthMm: 260, heightMm: 20 },
      { lengthMm: 350, widthMm: 250, heightMm: 20 },
    ],
    [
      { lengthMm: 400, widthMm: 300, heightMm: 100 },
      { lengthMm: 353, widthMm: 250, heightMm: 80 },
    ],
    [
      { lengthMm: Number.NaN, widthMm: 100, heightMm: 10 },
      { lengthMm: 0, widthMm: 100, heightMm: 10 },
    ],
    [null, null],
  ])("clampDimsToKleinpaket(%j)", (dims, clamped) => expect(clampDimsToKleinpaket(dims)).toEqual(clamped));
});

describe("DHL label body", () => {
  it("describes one package with the packable lines as products, grams and centimetres", () => {
    const body = buildDhlBody(packContext({ weightG: 1234.4, dimensions: { lengthMm: 355, widthMm: 250, heightMm: 80 }, service: "V62KP" }), "wh-1");
    expect(body).toEqual({
      selectedWarehouse: { id: "wh-1" },
      packagesWithProducts: [
        {
          products: [
            { title: "Hundefutter 10 kg", quantity: 2, weight: 10_200, price: 49.9, sku: "HF-10", variant_id: "44012345670001" },
            { title: "Kauknochen", quantity: 3, weight: 120, price: 3.5, sku: "KS-03", variant_id: "v-ks" },
          ],
          weight: 1234,
          dimensions: { length: 35.5, width: 25, height: 8 },
        },
      ],
      labelSettings: { serviceType: "V62KP", includeReturnLabel: false, docFormat: "PDF" },
      confirmStockIssues: true,
    });
  });

  it.each([
    ["PDF without service", {}, { serviceType: "V01PAK", includeReturnLabel: false, docFormat: "PDF" }],
    [
      "ZPL with return label",
      { labelFormat: "zpl2" as const, includeReturnLabel: true, service: "V53WPAK" },
      { serviceType: "V53WPAK", includeReturnLabel: true, docFormat: "ZPL2", printFormat: "910-300-400" },
    ],
  ])("label settings: %s", (_case, fields, settings) => {
    expect(buildDhlBody(packContext(fields), "wh-1").labelSettings).toEqual(settings);
  });

  it("leaves out weight and dimensions that are not all > 0", () => {
    const parcel = buildDhlBody(packContext({ weightG: 0, dimensions: { lengthMm: 300, widthMm: 0, heightMm: 50 } }), "wh-1").packagesWithProducts[0];
    expect(Object.keys(parcel)).toEqual(["products"]);
  });

  it("sends exactly the selected lines with the quantity to ship, never a Shopify tip", () => {
    const order = orderTo({ country_code: "DE" });
    const lines = [
      { title: "Kauknochen", sku: "KS-03", quantity: 1 },
      { title: "Tip", sku: "", quantity: 1 },
    ];
    expect(buildProducts({ order, lineItems: lines })).toEqual([{ title: "Kauknochen", quantity: 1, sku: "KS-03" }]);
    expect(buildProducts({ order }).map((product) => product.sku)).toEqual(["HF-10", "KS-03"]);
  });

  it.each([
    [{ name: "Leine rot", sku: "LL-RT" }, "Leine rot"],
    [{ sku: "LL-RT" }, "LL-RT"],
    [{ quantity: 1 }, "Artikel"],
  ])("product title of %j is %s", (line, title) => {
    expect(buildProducts({ order: orderTo(null, { shop_type: "woocommerce" }), lineItems: [line] })[0].title).toBe(title);
  });
});

describe("DHL dry run answer", () => {
  it.each([
    [
      "valid in data",
      { success: true, data: { valid: true, messages: [], provider: "dhl-parcel-de" } },
      { valid: true, messages: [], provider: "dhl-parcel-de" },
    ],
    [
      "invalid without envelope",
      { valid: false, messages: ["Straße fehlt.", 7, ""], provider: "other" },
      { valid: false, messages: ["Straße fehlt.", "7"], provider: "other" },
    ],
    ["no messages, no provider", { data: { valid: "true" } }, { valid: false, messages: [], provider: "dhl-parcel-de" }],
    ["nothing", null, { valid: false, messages: [], provider: "dhl-parcel-de" }],
  ])("%s", (_case, answer, validation) => expect(readDhlValidation(answer)).toEqual(validation));
});
