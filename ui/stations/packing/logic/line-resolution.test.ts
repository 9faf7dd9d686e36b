import { expect, test } from "vitest";
import { lineResolutionNeed, withKnownVariantTitle, withResolvedVariant } from "./line-resolution.js";
import { VARIANT_A, VARIANT_B } from "./pack-lines.fixture.js";

const variant = { id: VARIANT_A, product_title: " Becher Blau " };

test.each([
  [{ sku: "X" }, "variant"],
  [{ sku: "X", variant_id: "4401234" }, "variant"],
  [{ sku: "X", variant_id: VARIANT_A }, "title"],
  [{ sku: "X", variant_id: VARIANT_A, product: { title: "Becher" } }, null],
  [{ variant_id: VARIANT_A }, null],
])("resolution need of %j → %s", (li, need) => {
  expect(lineResolutionNeed(li)).toBe(need);
});

test("a Shopify line keeps its remote variant id and gains the station's", () => {
  expect(withResolvedVariant({ sku: "X", variant_id: "4401234" }, variant)).toEqual({
    sku: "X",
    variant_id: "4401234",
    _wmsVariantId: VARIANT_A,
    _wmsProductTitle: "Becher Blau",
  });
  expect(withResolvedVariant({ sku: "X", variant_id: "" }, variant)).toMatchObject({ variant_id: VARIANT_A });
});

test("the title of a known variant comes only from its own search entry", () => {
  const li = { sku: "X", variant_id: VARIANT_A };
  expect(withKnownVariantTitle(li, [{ id: VARIANT_B, product_title: "Fremdes Produkt" }])).toBe(li);
  expect(withKnownVariantTitle(li, [{ id: VARIANT_B, product_title: "Fremd" }, variant])._wmsProductTitle).toBe("Becher Blau");
});
