import { describe, expect, test } from "vitest";
import { canonicalProductTitle, isDefaultVariantTitle, productDisplayTitle } from "./product-title.js";

describe("canonicalProductTitle", () => {
  test.each([
    ["the product title first", { product: { title: " Zink Tabletten " }, _wmsProductTitle: "Zink", canonical_product_title: "X" }, "Zink Tabletten"],
    ["the station's annotation", { product: { title: " " }, _wmsProductTitle: "Mikrofasertücher 10er" }, "Mikrofasertücher 10er"],
    ["the server's canonical title", { canonicalProductTitle: "Gartenschere" }, "Gartenschere"],
    ["the variant's product", { variant: { product: { title: "Katzenbett" }, product_title: "Y" } }, "Katzenbett"],
    ["the variant's product title", { variant: { productTitle: "Hundefutter Lamm" } }, "Hundefutter Lamm"],
    ["a product given as JSON text", { product: '{"title":"Vitamin D3"}' }, "Vitamin D3"],
    ["none", { title: "Marketplace-Titel" }, ""],
    ["not a line", null, ""],
  ])("%s", (_, line, expected) => {
    expect(canonicalProductTitle(line)).toBe(expected);
  });
});

describe("productDisplayTitle", () => {
  test.each([
    ["a product title always wins", { product: { title: "Zink Tabletten" }, title: "ZINK 100 STK TOP ANGEBOT" }, "Zink Tabletten"],
    ["a default variant shows its product title", { title: "Default Title", product_title: "Hundefutter Lamm 10 kg" }, "Hundefutter Lamm 10 kg"],
    ["a default variant falls back to the name", { title: "Default Title", name: "Hundefutter" }, "Hundefutter"],
    ["a default variant skips default texts", { title: "Default Title", variant_title: "default", sku: "HF-10" }, "HF-10"],
    ["a default variant title marks the line", { title: "Gartenhandschuhe", variant: { title: "Default Title" }, productTitle: "Handschuhe" }, "Handschuhe"],
    ["a default variant without other titles keeps its own title", { title: "Gartenhandschuhe", variantTitle: "Default" }, "Gartenhandschuhe"],
    ["a real variant shows its marketplace title", { title: "Vitamin D3 60 Kapseln", product_title: "Vitamin D3" }, "Vitamin D3 60 Kapseln"],
    ["a real variant falls back to the variant title", { variant_title: "blau" }, "blau"],
    ["only a SKU", { sku: " MFT-10 " }, "MFT-10"],
  ])("%s", (_, line, expected) => {
    expect(productDisplayTitle(line)).toBe(expected);
  });

  test("uses the fallback when nothing is known", () => {
    expect(productDisplayTitle({})).toBe("—");
    expect(productDisplayTitle({ title: "  " }, "Artikel")).toBe("Artikel");
  });

  test("containment decides a default title", () => {
    expect(isDefaultVariantTitle("Default Title")).toBe(true);
    expect(isDefaultVariantTitle("DEFAULT")).toBe(true);
    expect(isDefaultVariantTitle("Standard")).toBe(false);
    expect(isDefaultVariantTitle(null)).toBe(false);
  });
});
