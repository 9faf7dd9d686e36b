import { describe, expect, it } from "vitest";
import { catalogue, ok } from "./variant-catalogue.fixture.js";
import { pickByExactBarcode, pickExactVariantMatch, pickVariantMatch } from "./variant-match.js";
import { readVariantCandidatePage, type VariantRecord } from "./variant-record.js";

const A = { id: "a", sku: "AB-1", barcode: "4000000000011" };
const B = { id: "b", sku: "AB-12", barcode: "4000000000028" };

describe("pickVariantMatch", () => {
  it.each([
    ["whole SKU, case and blanks ignored", [A, B], "  ab-1 ", "a"],
    ["primary barcode", [A, B], "4000000000028", "b"],
    ["a substring is no match", [A, B], "AB", null],
    ["two hits with the same primary barcode give none, never the first", [A, { ...B, barcode: A.barcode }], A.barcode, null],
    ["blank code", [A], "  ", null],
    ["empty list", [], "AB-1", null],
    ["a title containing the code is no match", [{ id: "t", sku: "X", barcode: null, title: "Becher AB-1" }], "AB-1", null],
  ])("%s", (_case, items: VariantRecord[], code, expected) => {
    expect(pickVariantMatch(items, code)?.id ?? null).toBe(expected);
  });
});

describe("pickByExactBarcode and pickExactVariantMatch", () => {
  const server = catalogue([
    { ...A, alternatives: ["4111111111111"] },
    { ...B, alternatives: [A.barcode] },
    { id: "t", sku: "X", barcode: null, title: "Becher 4222", alternatives: ["4222"] },
    { id: "u", sku: "Y", barcode: null, title: "Tasse 4222" },
  ]);

  it("picks a single hit by its alternative barcode after loading its list", async () => {
    const title = { id: "t", sku: "X", barcode: null };
    expect(pickVariantMatch([title], "4222")).toBeNull();
    expect((await pickExactVariantMatch([title], "4222", server.fetchBarcodes))?.id).toBe("t");
    expect(await pickExactVariantMatch([{ id: "u", sku: "Y", barcode: null }], "4222", server.fetchBarcodes)).toBeNull();
  });

  it("a primary hit among several candidates is not enough when another carries the code as alternative", async () => {
    expect(pickVariantMatch([A, B], A.barcode)?.id).toBe("a");
    expect(await pickExactVariantMatch([A, B], A.barcode, server.fetchBarcodes)).toBeNull();
    expect((await pickExactVariantMatch([A, B], "4111111111111", server.fetchBarcodes))?.id).toBe("a");
  });

  it("a sole primary hit decides without a request", async () => {
    server.calls.length = 0;
    expect((await pickExactVariantMatch([A], "ab-1", server.fetchBarcodes))?.id).toBe("a");
    expect(server.calls).toEqual([]);
  });

  it.each([
    ["a row of another variant", async () => ok({ barcodes: [{ barcode: "4222", variant_id: "other" }] })],
    ["a blank barcode", async () => ok({ barcodes: [{ barcode: " ", variant_id: "t" }] })],
    ["no list", async () => ok({})],
    ["success false", async () => ({ success: false, data: { barcodes: [] } })],
    ["a failed request", async () => Promise.reject(new Error("offline"))],
  ])("%s gives null", async (_case, fetchBarcodes) => {
    expect(await pickByExactBarcode([{ id: "t", sku: "X", barcode: null }], "4222", fetchBarcodes)).toBeNull();
  });

  it("an item without id gives null", async () => {
    expect(await pickByExactBarcode([{ id: "", sku: "4222" }], "4222", server.fetchBarcodes)).toBeNull();
  });
});

describe("readVariantCandidatePage", () => {
  const item = { id: "a", sku: "S", barcode: null, product_id: "p" };
  const page = (pagination: object, items: unknown[] = [item]) => ({ success: true, data: { items, pagination } });

  it.each([
    ["consistent page", page({ page: 1, perPage: 2, totalItems: 1, totalPages: 1 }), 1, true],
    ["empty result on page 1", page({ page: 1, perPage: 2, totalItems: 0, totalPages: 0 }, []), 1, true],
    ["empty result with items", page({ page: 1, perPage: 2, totalItems: 0, totalPages: 0 }), 1, false],
    ["another page than asked", page({ page: 2, perPage: 2, totalItems: 3, totalPages: 2 }), 1, false],
    ["totalPages not the ceiling", page({ page: 1, perPage: 2, totalItems: 5, totalPages: 2 }), 1, false],
    ["page beyond the last", page({ page: 3, perPage: 2, totalItems: 3, totalPages: 2 }), 3, false],
    ["more items than perPage", page({ page: 1, perPage: 1, totalItems: 2, totalPages: 2 }, [item, { id: "b" }]), 1, false],
    ["perPage as text", page({ page: 1, perPage: "2", totalItems: 1, totalPages: 1 }), 1, false],
    ["item with blank id", page({ page: 1, perPage: 2, totalItems: 1, totalPages: 1 }, [{ id: " " }]), 1, false],
    ["item with numeric sku", page({ page: 1, perPage: 2, totalItems: 1, totalPages: 1 }, [{ id: "a", sku: 12 }]), 1, false],
    ["expected page 0", page({ page: 0, perPage: 2, totalItems: 1, totalPages: 1 }), 0, false],
    ["no success", { success: false, data: { items: [], pagination: {} } }, 1, false],
  ])("%s", (_case, response, expectedPage, valid) => {
    expect(readVariantCandidatePage(response, expectedPage) !== null).toBe(valid);
  });
});
