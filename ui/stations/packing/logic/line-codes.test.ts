import { describe, expect, test } from "vitest";
import { isWmsVariantId, lineCodes, lineSkuInfo, lineVariantId, wmsVariantId } from "./line-codes.js";

const UUID = "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d01";

describe("lineSkuInfo", () => {
  const line = { sku: " 398812345 ", variant: { sku: " MFT-10-BL " } };

  test("a Kaufland line carries the offer id; the warehouse SKU comes from the variant", () => {
    expect(lineSkuInfo(line, true)).toEqual({ sku: "MFT-10-BL", kauflandSku: "398812345" });
    expect(lineSkuInfo({ sku: "398812345" }, true)).toEqual({ sku: "", kauflandSku: "398812345" });
  });

  test("other lines carry the warehouse SKU", () => {
    expect(lineSkuInfo(line, false)).toEqual({ sku: "398812345", kauflandSku: "" });
  });
});

describe("variant ids", () => {
  test.each([
    [{ variant_id: UUID, variantId: "x" }, UUID],
    [{ variant_id: null, variantId: 44012345678901 }, "44012345678901"],
    [{ variant_id: "" }, null],
    [{}, null],
  ])("lineVariantId of %j", (line, expected) => {
    expect(lineVariantId(line)).toBe(expected);
  });

  test.each([
    [UUID, true],
    [` ${UUID.toUpperCase()} `, true],
    ["3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d0", false],
    ["3a9e1f207c444b8e9d210f6a5b4c3d01", false],
    ["44012345678901", false],
    [null, false],
  ])("isWmsVariantId(%j) → %s", (id, expected) => {
    expect(isWmsVariantId(id)).toBe(expected);
  });

  test.each([
    ["the line's own UUID", { variant_id: UUID, _wmsVariantId: "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d99" }, UUID],
    ["the station's annotation beside a remote id", { variant_id: "44012345678901", _wmsVariantId: ` ${UUID} ` }, UUID],
    ["a remote id only", { variant_id: "44012345678901" }, null],
    ["an annotation that is no UUID", { variant_id: null, _wmsVariantId: "abc" }, null],
  ])("wmsVariantId: %s", (_, line, expected) => {
    expect(wmsVariantId(line)).toBe(expected);
  });
});

describe("lineCodes", () => {
  test("lists the non-empty codes, lower-cased", () => {
    expect(lineCodes({ sku: "HF-10", barcode: "", ean: "4260123450017", gtin: null, variant_barcode: " ABC " })).toEqual(["hf-10", "4260123450017", "abc"]);
    expect(lineCodes("kein Objekt")).toEqual([]);
  });
});
