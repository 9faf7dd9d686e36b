import { describe, expect, test, vi } from "vitest";
import { loadProductPackingNotes, noteTargets, notesCardVisible, notesKey, packingNoteEntries, type NoteReads } from "./packing-notes.js";
import { PRODUCT_P, VARIANT_A, VARIANT_B, packLine } from "./pack-lines.fixture.js";

test("entries in order, blank values skipped", () => {
  expect(
    packingNoteEntries({
      pack: {
        instruction: " Glas — in Luftpolster ",
        packagingClass: "fragile",
        packagingIds: ["BOX-1", " "],
        inserts: [{ key: "Flyer", quantity: 2 }, { key: "Gutschein" }, { quantity: 1 }],
        specialHandling: ["aufrecht"],
        minimumRemainingShelfLifeDays: 90,
        mhdRequired: true,
      },
      shipping: { shippingClass: "sperrig" },
    }),
  ).toEqual([
    "Glas — in Luftpolster",
    "Verpackung: fragile",
    "Verpackungsmittel: BOX-1",
    "Beilage: Flyer × 2",
    "Beilage: Gutschein",
    "Sonderbehandlung: aufrecht",
    "Versandklasse: sperrig",
    "Mindestresthaltbarkeit: 90 Tage",
  ]);
  expect(packingNoteEntries({ pack: { mhdRequired: true } })).toEqual(["MHD beachten"]);
});

test("targets: an ambiguous component gives one per scanned variant; a line without station variant one without", () => {
  const lines = [
    packLine({ title: "Set" }, { isSetParent: true }),
    packLine({ title: "Socke" }, { _componentProductId: PRODUCT_P, _scannedVariants: [{ variantId: VARIANT_A, sku: "S-RED" }] }),
    packLine({ title: "Otto", sku: "O-1" }),
  ];
  expect(noteTargets(lines, () => null)).toEqual([
    { title: "Socke · S-RED", variantId: VARIANT_A, productId: PRODUCT_P },
    { title: "Otto", variantId: null, productId: null },
  ]);
  expect(
    notesKey(
      "o1",
      null,
      noteTargets([{ ...lines[2], packed: 1 }], () => null),
    ),
  ).toBe(
    notesKey(
      "o1",
      null,
      noteTargets([lines[2]], () => null),
    ),
  );
});

describe("loadProductPackingNotes", () => {
  const projection = (fields: Record<string, unknown> = {}) => ({
    productId: PRODUCT_P,
    variantId: VARIANT_A,
    shopId: null,
    version: "3",
    pack: { instruction: "Vorsicht", inserts: [] },
    ...fields,
  });
  const target = { title: "Tasse", variantId: VARIANT_A, productId: null };

  test.each([
    ["one exact projection", [projection()], "loaded", ["Vorsicht"]],
    ["two matching projections", [projection(), projection()], "error", []],
    ["a projection of a shop does not match an order without shop", [projection({ shopId: "s1" })], "error", []],
    ["no version", [projection({ version: " " })], "error", []],
    ["no insert list", [projection({ pack: { instruction: "x" } })], "error", []],
  ])("%s", async (_name, projections, state, entries) => {
    const reads: NoteReads = { readVariant: async () => PRODUCT_P, readHandling: async () => projections };
    expect(await loadProductPackingNotes([target], null, reads)).toEqual([{ title: "Tasse", entries, state }]);
  });

  test("unresolved without variant or product; failures are errors; each variant read once", async () => {
    const readVariant = vi.fn(async (id: string) => (id === VARIANT_A ? PRODUCT_P : null));
    const readHandling = vi.fn(async () => {
      throw new Error("500");
    });
    const results = await loadProductPackingNotes(
      [target, { ...target, title: "Tasse 2" }, { title: "Otto", variantId: null, productId: null }, { title: "B", variantId: VARIANT_B, productId: null }],
      "s1",
      {
        readVariant,
        readHandling,
      },
    );
    expect(results.map((result) => result.state)).toEqual(["error", "error", "unresolved", "unresolved"]);
    expect(readVariant).toHaveBeenCalledTimes(2);
    expect(readHandling).toHaveBeenCalledTimes(1);
  });

  test("the card is hidden only without order note when everything loaded empty", () => {
    expect(notesCardVisible(" ", [{ title: "a", entries: [], state: "loaded" }])).toBe(false);
    expect(notesCardVisible("Bitte Geschenkpapier", [])).toBe(true);
    expect(notesCardVisible("", [{ title: "a", entries: [], state: "error" }])).toBe(true);
  });
});
