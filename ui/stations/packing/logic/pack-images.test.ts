import { describe, expect, test, vi } from "vitest";
import { ImageCache, imageCacheKey, packLineImageKeys, resolvePackLineImageRecord, type ImageLookups } from "./pack-images.js";
import { PRODUCT_P, VARIANT_A, packLine } from "./pack-lines.fixture.js";

const variantEntry = { id: VARIANT_A, product_id: PRODUCT_P, image_src: "/media/a.jpg", product_image_src: "/media/p.jpg" };

function lookups(overrides: Partial<ImageLookups> = {}): ImageLookups {
  return {
    searchVariants: async () => [],
    exactVariantByCode: async () => null,
    variantProductId: async () => null,
    productVariants: async () => [],
    ...overrides,
  };
}

test.each([
  [
    "linked line",
    packLine({ sku: " SKU-A ", product_id: PRODUCT_P }),
    VARIANT_A,
    { variantId: VARIANT_A, code: "SKU-A", productId: PRODUCT_P },
    `v:${VARIANT_A}`,
  ],
  ["channel product ids are dropped", packLine({ ean: "4001", product_id: "8812" }), null, { variantId: null, code: "4001", productId: null }, "c:4001"],
  [
    "an ambiguous component means its product",
    packLine({ product_id: "x" }, { _componentProductId: PRODUCT_P }),
    null,
    { variantId: null, code: "", productId: PRODUCT_P },
    `p:${PRODUCT_P}`,
  ],
])("keys of a %s", (_name, line, variantId, keys, cacheKey) => {
  expect(packLineImageKeys(line, variantId)).toEqual(keys);
  expect(imageCacheKey(keys)).toBe(cacheKey);
});

describe("resolvePackLineImageRecord", () => {
  const keys = { variantId: VARIANT_A, code: "SKU-A", productId: null };

  test("two search entries with the variant's id show no variant image, but the product's list may give it", async () => {
    const productVariants = vi.fn(async () => [{ id: "other", product_id: PRODUCT_P, product_image_src: "/media/p.jpg" }]);
    const record = await resolvePackLineImageRecord(
      keys,
      lookups({ searchVariants: async () => [variantEntry, { ...variantEntry }], variantProductId: async () => PRODUCT_P, productVariants }),
    );
    expect(record).toEqual({ product_image_src: "/media/p.jpg" });
  });

  test("a unique search hit is the record", async () => {
    expect(await resolvePackLineImageRecord(keys, lookups({ searchVariants: async () => [variantEntry] }))).toBe(variantEntry);
  });

  test("an unlinked line whose code has no exact single match shows nothing", async () => {
    expect(
      await resolvePackLineImageRecord({ variantId: null, code: "OTTO-1", productId: null }, lookups({ searchVariants: async () => [variantEntry] })),
    ).toBeNull();
  });
});

test("the cache keeps empty results and failures per key and shares running lookups", async () => {
  const cache = new ImageCache();
  const searchVariants = vi.fn(async () => {
    throw new Error("offline");
  });
  const keys = { variantId: VARIANT_A, code: "SKU-A", productId: PRODUCT_P };
  const [first, second] = await Promise.all([cache.images(keys, lookups({ searchVariants })), cache.images(keys, lookups({ searchVariants }))]);
  expect(first).toEqual([]);
  expect(second).toEqual([]);
  await cache.images(keys, lookups({ searchVariants }));
  expect(searchVariants).toHaveBeenCalledTimes(1);
  expect(await new ImageCache().images(keys, lookups({ searchVariants: async () => [variantEntry] }))).toEqual([
    { src: "/media/a.jpg", kind: "variant" },
    { src: "/media/p.jpg", kind: "product" },
  ]);
});
