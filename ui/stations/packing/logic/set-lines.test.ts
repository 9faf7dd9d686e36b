import { describe, expect, test } from "vitest";
import {
  expandSetLinesIfAny,
  isSetCandidate,
  isSetGroupDone,
  normalizeSetComponents,
  pickComponentVariant,
  type ComponentVariant,
  type SetExpansionCalls,
} from "./set-lines.js";
import { PRODUCT_P, VARIANT_A, VARIANT_B, packLine } from "./pack-lines.fixture.js";
import { decideArticleScan } from "./pack-scan.js";

const SET = "5c1e1f20-7c44-4b8e-9d21-0f6a5b4c3d05";
const MUG = "6d1e1f20-7c44-4b8e-9d21-0f6a5b4c3d06";
const NESTED = "8e1e1f20-7c44-4b8e-9d21-0f6a5b4c3d08";
const variant = (id: string, fields: Partial<ComponentVariant> = {}): ComponentVariant => ({ id, sku: `SKU-${id.slice(-2)}`, ...fields });

test("component rows are normalised", () => {
  expect(
    normalizeSetComponents([
      { item_id: 42, quantity: "3", item: { title: "Becher" }, item_variant_id: "" },
      { item_id: "p2", quantity: "x", itemVariant: { id: "v9" } },
      { item_id: "p3", quantity: 0 },
      "junk",
    ]),
  ).toEqual([
    { itemProductId: "42", quantity: 3, title: "Becher", itemVariantId: null },
    { itemProductId: "p2", quantity: 1, title: "", itemVariantId: "v9" },
    { itemProductId: "p3", quantity: 1, title: "", itemVariantId: null },
  ]);
});

describe("pickComponentVariant", () => {
  const first = variant(VARIANT_A, { position: 2 });
  const second = variant(VARIANT_B, { position: 1 });
  test.each([
    ["pinned and present", [first, second], VARIANT_A, VARIANT_A, false],
    ["pinned but no longer operational: never replaced", [second], VARIANT_A, null, false],
    ["no variant", [], null, null, false],
    ["one variant", [first], null, VARIANT_A, false],
    ["several: smallest position", [first, second], null, VARIANT_B, true],
    ["several without positions: list order", [variant(VARIANT_A), variant(VARIANT_B, { position: "x" })], null, VARIANT_A, true],
  ])("%s", (_name, list, pinned, chosen, ambiguous) => {
    const choice = pickComponentVariant(list, pinned);
    expect([choice.variant?.id ?? null, choice.ambiguous]).toEqual([chosen, ambiguous]);
  });
});

test.each([
  [{ product: { is_set: true, id: SET }, product_id: SET }, true],
  [{ product_id: MUG }, false],
  [{ sku: "OTTO-SET", product_id: null }, true],
  [{ sku: "SHOP", product_id: "4455" }, true],
])("set candidate %j → %s", (li, candidate) => {
  expect(isSetCandidate(packLine(li))).toBe(candidate);
});

describe("expandSetLinesIfAny", () => {
  const rows: Record<string, unknown[]> = {
    [SET]: [
      { item_id: MUG, quantity: 3, item: { title: "Becher" } },
      { item_id: PRODUCT_P, quantity: 1, item: { title: "Socke" } },
      { item_id: "missing", quantity: 1, item: { title: "Karte" }, item_variant_id: "gone" },
      { item_id: NESTED, quantity: 1, item: { title: "Mini-Set" } },
    ],
  };
  const variants: Record<string, ComponentVariant[]> = {
    [MUG]: [variant(VARIANT_A, { product_id: MUG })],
    [PRODUCT_P]: [
      variant(VARIANT_B, { position: 2, product_id: PRODUCT_P }),
      variant("3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d03", { position: 1, product_id: PRODUCT_P }),
    ],
    missing: [variant("other")],
    [NESTED]: [variant("nested-v", { product: { is_set: true } })],
  };
  const calls: SetExpansionCalls = {
    productIdOfCode: async (code) => (code === "otto-set" ? SET : code === "otto-plain" ? MUG : null),
    setItems: async (productId) => rows[productId] ?? [],
    productVariants: async (productId) => {
      if (!(productId in variants)) throw new Error("404");
      return variants[productId];
    },
  };
  const setLine = packLine({ sku: "SET-1", title: "Frühstücksset", product: { id: SET, is_set: true } }, { ordered: 2, open: 2, want: 2 });

  test("a set line becomes its header and components, with wants per component and uncheckable ones marked", async () => {
    const plain = packLine({ sku: "PLAIN", product_id: MUG });
    const lines = await expandSetLinesIfAny([plain, setLine], calls);
    expect(lines[0]).toBe(plain);
    expect(lines[1]).toMatchObject({ isSetParent: true, want: 0, selected: false });
    expect(lines.slice(2).map((line) => [line.li.title, line.want, line.selected, line._scannable, line._componentProductId, line._uncheckable])).toEqual([
      ["Becher", 6, true, true, undefined, undefined],
      ["Socke", 2, true, true, PRODUCT_P, undefined],
      ["Karte", 0, false, false, undefined, "no-variant"],
      ["Mini-Set (verschachteltes Set, nicht expandiert)", 0, false, false, undefined, "nested-set"],
    ]);
    expect(lines[3].li.variant_id).toBe("3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d03");
    expect(lines[2]).toMatchObject({ _setComponentOf: SET, _setTitle: "Frühstücksset" });
  });

  test("the ambiguous component accepts the other variant of its product", async () => {
    const lines = await expandSetLinesIfAny([setLine], calls);
    expect(decideArticleScan(lines, "SKU-02", { variantId: VARIANT_B, productId: PRODUCT_P, sku: "SKU-02" })).toMatchObject({ kind: "packen", lineIndex: 2 });
  });

  test("a shipped set uses the ordered quantity, its components stay unticked and leave nothing unchecked", async () => {
    const shipped = { ...setLine, shipped: 2, open: 0, selected: false };
    const lines = await expandSetLinesIfAny([shipped], calls);
    expect(lines.slice(1).map((line) => [line.want, line.selected, line._uncheckable])).toEqual([
      [6, false, undefined],
      [2, false, undefined],
      [0, false, undefined],
      [0, false, undefined],
    ]);
  });

  test("an unlinked set line's components name the set product its code resolved to", async () => {
    const lines = await expandSetLinesIfAny([packLine({ sku: "OTTO-SET" })], calls);
    expect(lines[1]._setComponentOf).toBe(SET);
  });

  test.each([
    ["an unlinked line whose code is a set is expanded", "OTTO-SET", 5],
    ["an unlinked line whose code is a normal product stays", "OTTO-PLAIN", 1],
    ["an unlinked line whose code resolves to nothing stays", "UNKNOWN", 1],
  ])("%s", async (_name, sku, count) => {
    expect(await expandSetLinesIfAny([packLine({ sku })], calls)).toHaveLength(count);
  });

  test("expanding twice gives the same component order", async () => {
    const titles = async () => (await expandSetLinesIfAny([setLine], calls)).map((line) => line.li.title);
    expect(await titles()).toEqual(await titles());
  });
});

test("a set group is done once it has a counted component and all of them are complete", () => {
  const done = packLine({}, { want: 2, packed: 2 });
  const unscannable = packLine({}, { want: 0, selected: false, _scannable: false });
  expect(isSetGroupDone([done, unscannable])).toBe(true);
  expect(isSetGroupDone([unscannable])).toBe(false);
  expect(isSetGroupDone([done, packLine({}, { want: 1 })])).toBe(false);
});
