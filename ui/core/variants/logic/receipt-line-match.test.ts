import { describe, expect, it } from "vitest";
import { pickReceiptLineMatches, type ReceiptLine } from "./receipt-line-match.js";

const mug = { id: "v1", sku: "MUG-1", barcodes: ["4000000000011", "4000000000099"] };
const lines: Record<string, ReceiptLine> = {
  bound: { li: { variantId: "v1", variantSku: "MUG-1" }, hydratedVariant: mug },
  boundStaleSku: { li: { variantId: "v1", variantSku: "MUG-OLD" }, hydratedVariant: mug },
  manual: { li: {}, manualVariantId: "v1", hydratedVariant: mug },
  unhydrated: { li: { variantId: "v1" } },
  free: { li: { sku: "X1" } },
  otherVariant: { li: { variantId: "v2" } },
};

function names(result: ReceiptLine[]): string[] {
  return result.map((line) => Object.keys(lines).find((name) => lines[name] === line) ?? "?");
}

describe("pickReceiptLineMatches", () => {
  it.each([
    ["an alternative EAN matches bound lines directly", Object.values(lines), " 4000000000099 ", null, ["bound", "manual"]],
    ["an identity whose SKU differs from the ordered SKU does not match directly", [lines.boundStaleSku], "MUG-1", null, []],
    ["without a direct match the resolved variant binds the lines of its id", [lines.unhydrated, lines.otherVariant, lines.free], "777", mug, ["unhydrated"]],
    ["a free SKU binds only when no line matched directly", [lines.free], "x1", { id: "v9", sku: "x1", barcodes: [] }, ["free"]],
    ["a free SKU loses to a direct match", [lines.free, lines.bound], "4000000000011", { id: "v9", sku: "x1", barcodes: [] }, ["bound"]],
    ["a line bound to another variant is not taken by a free SKU", [lines.otherVariant], "x1", { id: "v9", sku: "x1", barcodes: [] }, []],
    ["a resolved variant without a barcode list binds nothing", [lines.free], "x1", { id: "v9", sku: "x1" }, []],
    ["a blank code matches nothing", Object.values(lines), "  ", mug, []],
  ])("%s", (_case, input, code, resolved, expected) => {
    expect(names(pickReceiptLineMatches(input, code, resolved as never))).toEqual(expected);
  });
});
