import { describe, expect, test } from "vitest";
import { isKnownCode, klassifiziereArtikelScan, lineMatchesScan, trefferZeilen } from "./scan-match.js";
import { PRODUCT_P, VARIANT_A, VARIANT_B, packLine } from "./pack-lines.fixture.js";

const linked = packLine({ sku: "SKU-A", ean: "4001", variant_id: VARIANT_A });
const shopify = packLine({ sku: "SKU-X", variant_id: "44012345678901" });
const otto = packLine({ sku: "OTTO-1", variant_id: null });
const anyVariant = packLine({ sku: "COMP" }, { _componentProductId: PRODUCT_P });

describe("lineMatchesScan", () => {
  test.each([
    ["linked line, same variant", linked, "anything", VARIANT_A, true],
    ["linked line, other variant although the code is its EAN", linked, "4001", VARIANT_B, false],
    ["linked line, no variant, own code", linked, "4001", null, true],
    ["remote-id line by its SKU, any case", shopify, "sku-x", null, true],
    ["remote-id line by its SKU after resolution", shopify, "SKU-X", VARIANT_B, true],
    ["unlinked line by raw variant reference", packLine({ variant_id: "44012345678901" }), "zzz", "44012345678901", true],
    ["unlinked line, other code", otto, "OTTO-2", null, false],
  ])("%s", (_name, line, code, variantId, hit) => {
    expect(lineMatchesScan(line, code, variantId)).toBe(hit);
  });
});

describe("trefferZeilen", () => {
  const lines = [linked, shopify, otto, anyVariant];
  test.each([
    ["empty code hits nothing", "  ", VARIANT_A, null, []],
    ["an unresolved scan never hits a linked line, even by its own code", "4001", null, null, []],
    ["an unresolved scan hits unlinked lines by their codes", "otto-1", null, null, [otto]],
    ["resolved variant hits its linked line", "4001", VARIANT_A, null, [linked]],
    ["a component that accepts any variant is hit by its product", "COMP-RED", VARIANT_B, PRODUCT_P, [anyVariant]],
  ])("%s", (_name, code, variantId, productId, hits) => {
    expect(trefferZeilen(lines, code, variantId, productId)).toEqual(hits);
  });
});

describe("klassifiziereArtikelScan", () => {
  const open = packLine({}, { want: 2, packed: 1 });
  const full = packLine({}, { want: 2, packed: 2 });
  const unselected = packLine({}, { want: 2, selected: false });
  const header = packLine({}, { isSetParent: true, want: 0, selected: false });
  const unscannable = packLine({}, { want: 0, selected: false, _scannable: false });
  test.each([
    ["a selected line with room", [full, open], "packen"],
    ["only complete lines", [full, unselected], "vollstaendig"],
    ["only an unselected line", [unselected], "nicht-gewaehlt"],
    ["set headers and uncountable components do not count", [header, unscannable], "fremd"],
    ["no hit", [], "fremd"],
  ])("%s → %s", (_name, hits, kind) => {
    expect(klassifiziereArtikelScan(hits)).toBe(kind);
  });
});

test("a known code is a selected line's own code or a cached variant of a selected line", () => {
  expect(isKnownCode([linked], "sku-a", null)).toBe(true);
  expect(isKnownCode([linked], "999", VARIANT_A)).toBe(true);
  expect(isKnownCode([{ ...linked, selected: false }], "SKU-A", VARIANT_A)).toBe(false);
  expect(isKnownCode([linked], "999", null)).toBe(false);
});

test("the known codes follow the checklist: a line deselected in the next one is no longer known, a line added is", () => {
  const first = [linked, otto];
  expect([isKnownCode(first, " SKU-A ", null), isKnownCode(first, "sku-x", null)]).toEqual([true, false]);
  const next = [{ ...linked, selected: false }, otto, shopify];
  expect([isKnownCode(next, "SKU-A", VARIANT_A), isKnownCode(next, "sku-x", null)]).toEqual([false, true]);
  expect(isKnownCode(first, "SKU-A", null)).toBe(true);
});
