import { describe, expect, test, vi } from "vitest";
import { CodeLookupCache, LOOKUP_FAILED, lookUpCodeVariant, lookupVariantId, type CodeLookup } from "./code-lookup.js";
import { VARIANT_A, packLine } from "./pack-lines.fixture.js";
import { decideArticleScan } from "./pack-scan.js";

const page = (items: unknown[]) => ({ success: true, data: { items } });
const variant = { id: VARIANT_A, product_id: "p1", sku: "SKU-A", barcode: "4001" };

describe("lookUpCodeVariant", () => {
  test.each([
    ["one exact candidate", page([variant]), { status: "found", variant }],
    ["no candidate is a real answer", page([]), { status: "none" }],
    ["an answer without a list is no answer", { success: false, error: "x" }, LOOKUP_FAILED],
  ])("%s", async (_name, answer, expected) => {
    const result = await lookUpCodeVariant("4001", { searchVariants: async () => answer, fetchBarcodes: async () => ({}) });
    expect(result).toEqual(expected);
  });

  test("a failed barcode request among several candidates fails instead of answering none", async () => {
    const other = { ...variant, id: "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d02", barcode: "4002" };
    const result = await lookUpCodeVariant("4001", {
      searchVariants: async () => page([variant, other]),
      fetchBarcodes: async () => {
        throw new Error("offline");
      },
    });
    expect(result).toEqual(LOOKUP_FAILED);
  });
});

describe("CodeLookupCache", () => {
  const found: CodeLookup = { status: "found", variant };

  test("a failed lookup is asked again; a real answer is kept per lower-cased code", async () => {
    const cache = new CodeLookupCache<CodeLookup>();
    const load = vi.fn<() => Promise<CodeLookup>>().mockRejectedValueOnce(new Error("network")).mockResolvedValueOnce(LOOKUP_FAILED).mockResolvedValue(found);
    expect(await cache.lookup("ABC", load, LOOKUP_FAILED)).toEqual(LOOKUP_FAILED);
    expect(await cache.lookup("abc", load, LOOKUP_FAILED)).toEqual(LOOKUP_FAILED);
    expect(cache.peek("abc")).toBeUndefined();
    expect(await cache.lookup(" Abc ", load, LOOKUP_FAILED)).toEqual(found);
    expect(await cache.lookup("abc", load, LOOKUP_FAILED)).toEqual(found);
    expect(load).toHaveBeenCalledTimes(3);
  });

  test("'none' is an answer and is kept; concurrent lookups share one request", async () => {
    const cache = new CodeLookupCache<CodeLookup>();
    const load = vi.fn(async (): Promise<CodeLookup> => ({ status: "none" }));
    const [a, b] = await Promise.all([cache.lookup("x", load, LOOKUP_FAILED), cache.lookup("X", load, LOOKUP_FAILED)]);
    expect(a).toBe(b);
    await cache.lookup("x", load, LOOKUP_FAILED);
    expect(load).toHaveBeenCalledTimes(1);
  });
});

test("a failed lookup followed by a good one still ticks the linked line", async () => {
  const cache = new CodeLookupCache<CodeLookup>();
  const lines = [packLine({ sku: "SKU-A", title: "Tasse", variant_id: VARIANT_A })];
  let online = false;
  const scan = async () => {
    const lookup = await cache.lookup("4001", async () => (online ? { status: "found", variant } : LOOKUP_FAILED), LOOKUP_FAILED);
    return decideArticleScan(lines, "4001", { variantId: lookupVariantId(lookup) });
  };
  expect((await scan()).kind).toBe("fremd");
  online = true;
  expect(await scan()).toMatchObject({ kind: "packen", toast: "✓ Gepackt: Tasse (1/1) — alle Positionen gepackt!" });
});
