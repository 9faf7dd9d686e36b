// A small variant catalogue answering like the server's variant routes, for the matching tests.
import type { VariantRecord } from "./variant-record.js";

export interface CatalogueVariant extends VariantRecord {
  /** Alternative barcodes beside the primary one. */
  alternatives?: string[];
}

export const ok = (data: unknown) => ({ success: true, data });

export function catalogue(variants: CatalogueVariant[]) {
  const byId = new Map(variants.map((variant) => [variant.id, variant]));
  const calls: string[] = [];
  const fetchBarcodes = async (id: string) => {
    calls.push(`barcodes ${id}`);
    const variant = byId.get(id);
    if (!variant) throw new Error("Nicht gefunden");
    const codes = [variant.barcode, ...(variant.alternatives ?? [])].filter((code): code is string => typeof code === "string" && code !== "");
    return ok({ barcodes: codes.map((barcode, i) => ({ barcode, is_primary: i === 0, variant_id: id })) });
  };
  const fetchVariant = async (id: string) => {
    calls.push(`variant ${id}`);
    const variant = byId.get(id);
    if (!variant) throw new Error("Nicht gefunden");
    const { alternatives: _alternatives, ...detail } = variant;
    return ok(detail);
  };
  /** One page of `items` as the list route answers it. */
  const page = (items: VariantRecord[], pageNo: number, perPage: number, totalItems = items.length) =>
    ok({
      items: items.slice((pageNo - 1) * perPage, pageNo * perPage),
      pagination: { page: pageNo, perPage, totalItems, totalPages: Math.ceil(totalItems / perPage) },
    });
  return { calls, fetchBarcodes, fetchVariant, page };
}
