import { describe, expect, it } from "vitest";
import { catalogue, ok } from "./variant-catalogue.fixture.js";
import { hydrateVariantIdentity, hydrateVariantIdentityWithListImage, sameVariantIdentity } from "./variant-identity.js";
import { resolveExactVariantSearch } from "./variant-search.js";

const V = { id: "v1", product_id: "p1", sku: "MUG-1", barcode: "4000000000011", title: "Rot", alternatives: ["4000000000099"] };
const W = { id: "v2", product_id: "p1", sku: "MUG-2", barcode: "4000000000028", title: "Blau" };

describe("hydrateVariantIdentity", () => {
  it("collects every barcode and appends the primary one when the barcode list lacks it", async () => {
    const server = catalogue([V]);
    const fetchBarcodes = async () =>
      ok({
        barcodes: [
          { barcode: "4000000000099", variant_id: "v1" },
          { barcode: "4000000000099", variant_id: "v1" },
        ],
      });
    const identity = await hydrateVariantIdentity(" v1 ", server.fetchVariant, fetchBarcodes);
    expect(identity).toMatchObject({ id: "v1", sku: "MUG-1", title: "Rot", barcodes: ["4000000000099", "4000000000011"] });
  });

  const detail = (fields: object) => async () => ok({ id: "v1", sku: "S", barcode: null, ...fields });
  const barcodes = (rows: unknown) => async () => ok({ barcodes: rows });
  const good = barcodes([{ barcode: "1", variant_id: "v1" }]);
  it.each([
    ["no id", "", detail({}), good, "Variant-ID oder Hydrierungsfunktionen fehlen."],
    ["detail not a success", "v1", async () => ({ success: true, data: null }), good, "Variantendetail besitzt keinen success=true-Objekt-Envelope."],
    ["detail of another id", "v1", detail({ id: "v9" }), good, "Variant-ID der Detailantwort weicht von der Auswahl ab."],
    ["sku absent", "v1", async () => ok({ id: "v1", barcode: null }), good, "Variant-SKU der Detailantwort fehlt."],
    ["barcode absent", "v1", async () => ok({ id: "v1", sku: "S" }), good, "Variant-Barcode der Detailantwort fehlt."],
    ["numeric product id", "v1", detail({ product_id: 7 }), good, "Produkt-ID der Detailantwort muss String oder null sein."],
    ["numeric title", "v1", detail({ title: 7 }), good, "Variantentitel der Detailantwort muss String oder null sein."],
    ["numeric sku", "v1", detail({ sku: 7 }), good, "Variant-SKU der Detailantwort muss String oder null sein."],
    ["barcode answer without data", "v1", detail({}), async () => ({ success: true }), "Barcode-Hydrierung besitzt keinen success=true-Objekt-Envelope."],
    ["barcode list missing", "v1", detail({}), async () => ok({}), "Barcode-Hydrierung ist unvollständig."],
    ["blank barcode row", "v1", detail({}), barcodes([{ barcode: "", variant_id: "v1" }]), "Barcode-Hydrierung enthält einen ungültigen Barcode."],
    [
      "row of another variant",
      "v1",
      detail({}),
      barcodes([{ barcode: "1", variant_id: "v2" }]),
      "Variant-ID der Barcodeantwort fehlt oder weicht von der Auswahl ab.",
    ],
  ])("%s fails with its text", async (_case, id, fetchVariant, fetchBarcodes, text) => {
    await expect(hydrateVariantIdentity(id, fetchVariant, fetchBarcodes)).rejects.toThrow(text);
  });
});

describe("hydrateVariantIdentityWithListImage", () => {
  const server = catalogue([V, W]);
  const list =
    (items: object[], perPage = 1, totalItems = items.length) =>
    async (_productId: string, page: number) =>
      server.page(items as never, page, perPage, totalItems);

  it("attaches the list item of the same id over all pages of the product", async () => {
    const withImage = await hydrateVariantIdentityWithListImage(
      "v1",
      server.fetchVariant,
      server.fetchBarcodes,
      list([
        { ...W, image_src: "w" },
        { ...V, image_src: "v" },
      ]),
    );
    expect(withImage.imageRecord?.image_src).toBe("v");
    expect(withImage.imageHydrationError).toBeNull();
    expect(withImage.barcodes).toEqual(["4000000000011", "4000000000099"]);
  });

  it.each([
    [
      "a later page with another total",
      async (_p: string, page: number) => server.page([V, W], page, 1, page === 2 ? 3 : 2),
      "Varianten-Listenpagination auf Seite 2 ist inkonsistent.",
    ],
    ["a list page missing rows", list([V, W], 1, 3), "Varianten-Liste wurde nicht vollständig geladen."],
    ["page 1 unreadable", async () => ok({ items: [] }), "Varianten-Listenpagination auf Seite 1 ist unvollständig."],
    ["the id twice", list([V, V]), "Varianten-Liste enthält fehlende oder doppelte Variant-IDs."],
    ["the id missing", list([W]), "Exakte Variant-ID fehlt in der vollständig geladenen Varianten-Liste."],
    ["a list item of another product", list([{ ...V, product_id: "p9" }]), "Produkt-ID der Bildliste weicht vom Variantendetail ab."],
    ["a failed list request", async () => Promise.reject(new Error("Zeitüberschreitung")), "Zeitüberschreitung"],
  ])("%s keeps the identity and records the reason", async (_case, fetchListPage, text) => {
    const withImage = await hydrateVariantIdentityWithListImage("v1", server.fetchVariant, server.fetchBarcodes, fetchListPage);
    expect(withImage).toMatchObject({ id: "v1", sku: "MUG-1", imageRecord: null, imageHydrationError: text });
  });

  it("a list of the wrong length is reported as incomplete", async () => {
    const short = async () => ok({ items: [V], pagination: { page: 1, perPage: 5, totalItems: 2, totalPages: 1 } });
    const withImage = await hydrateVariantIdentityWithListImage("v1", server.fetchVariant, server.fetchBarcodes, short);
    expect(withImage.imageHydrationError).toBe("Varianten-Liste wurde nicht vollständig geladen.");
  });

  it("without a list function or with a bad perPage it fails before any request", async () => {
    server.calls.length = 0;
    await expect(hydrateVariantIdentityWithListImage("v1", server.fetchVariant, server.fetchBarcodes, list([V]), 0)).rejects.toThrow(
      "Varianten-Liste für die Bildhydrierung fehlt.",
    );
    expect(server.calls).toEqual([]);
  });
});

describe("sameVariantIdentity", () => {
  const base = { id: "v1", product_id: "p1", title: "Rot", sku: "MUG-1", barcodes: ["1", "2"] };
  it.each([
    ["barcodes differing only in order and duplicates", { ...base, barcodes: ["2", "1", "2"] }, true],
    ["productId spelling and variantTitle", { id: "v1", productId: "p1", variantTitle: "Rot", sku: "MUG-1", barcodes: ["1", "2"] }, true],
    ["another sku", { ...base, sku: "MUG-2" }, false],
    ["a barcode more", { ...base, barcodes: ["1", "2", "3"] }, false],
    ["a blank barcode", { ...base, barcodes: ["1", "2", " "] }, false],
    ["a missing title against a title", { ...base, title: undefined }, false],
    ["a numeric product id", { ...base, product_id: 1 }, false],
    ["nothing", null, false],
  ])("%s → %s", (_case, other, same) => {
    expect(sameVariantIdentity(base, other)).toBe(same);
  });
});

describe("resolveExactVariantSearch", () => {
  const server = catalogue([V, W, { id: "v3", product_id: "p2", sku: "MUG-10", barcode: null, title: "MUG-1 Deckel" }]);
  const pages =
    (items: object[], override: (page: number) => object = () => ({})) =>
    async (_code: string, page: number, perPage: number) => {
      const answer = server.page(items as never, page, perPage) as { data: { pagination: object } };
      answer.data.pagination = { ...answer.data.pagination, ...override(page) };
      return answer;
    };

  it("finds the one variant whose SKU or barcode is the code over all pages", async () => {
    const fetchers = { fetchPage: pages([V, W, { id: "v3" }]), fetchVariant: server.fetchVariant, fetchBarcodes: server.fetchBarcodes };
    expect((await resolveExactVariantSearch(" mug-1 ", fetchers, 2))?.imageRecord.id).toBe("v1");
    expect((await resolveExactVariantSearch("4000000000099", fetchers, 2))?.id).toBe("v1");
    expect(await resolveExactVariantSearch("MUG", fetchers, 2)).toBeNull();
  });

  it.each([
    ["page 2 reporting another total", pages([V, W, { id: "v3" }], (page) => (page === 2 ? { totalItems: 4 } : {})), 2],
    ["page 1 with a wrong page count", pages([V, W, { id: "v3" }, W, V], () => ({ totalPages: 2 })), 2],
    ["no hits", pages([]), 2],
    ["a duplicate candidate id", pages([V, V]), 2],
    ["a candidate that fails hydration", pages([V, { id: "gone" }]), 2],
    ["perPage not a positive integer", pages([V]), 1.5],
  ])("%s → null", async (_case, fetchPage, perPage) => {
    expect(await resolveExactVariantSearch("MUG-1", { fetchPage, fetchVariant: server.fetchVariant, fetchBarcodes: server.fetchBarcodes }, perPage)).toBeNull();
  });

  it("two candidates carrying the code give null", async () => {
    const twins = catalogue([V, { ...W, alternatives: [V.barcode] }]);
    const fetchers = { fetchPage: pages([V, W]), fetchVariant: twins.fetchVariant, fetchBarcodes: twins.fetchBarcodes };
    expect(await resolveExactVariantSearch(V.barcode, fetchers)).toBeNull();
  });
});
