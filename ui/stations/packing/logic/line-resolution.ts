// The station's variant and master-data title for each order line. Some channels carry no station
// variant id (Otto, Kaufland: none; Shopify: a remote id); the resolved id goes into `variant_id`
// only when that is empty, else into `_wmsVariantId`, because the server trusts a UUID in the
// order's lines for stock booking and a channel id must stay untouched.
import type { VariantRecord } from "../../../core/variants/logic/variant-record.js";
import { lineCodes, wmsVariantId } from "./line-codes.js";
import type { LineItem } from "./order-record.js";
import { isBlank, trimmedText } from "./order-values.js";
import { canonicalProductTitle } from "./product-title.js";

/** The code a line is resolved by (first of SKU, barcode, EAN, GTIN, variant barcode), as written. */
export function resolutionCode(li: LineItem): string {
  for (const field of ["sku", "barcode", "ean", "gtin", "variant_barcode"] as const) {
    const code = trimmedText(li[field]);
    if (code) return code;
  }
  return "";
}

export type LineResolutionNeed = "variant" | "title" | null;

/** What a line still needs: its variant, only the title of its known variant, or nothing. */
export function lineResolutionNeed(li: LineItem): LineResolutionNeed {
  if (lineCodes(li).length === 0) return null;
  if (!wmsVariantId(li)) return "variant";
  return canonicalProductTitle(li) ? null : "title";
}

/** The line annotated with the exactly matched variant of its code. */
export function withResolvedVariant(li: LineItem, variant: VariantRecord): LineItem {
  const next: LineItem = { ...li };
  if (isBlank(li.variant_id)) next.variant_id = variant.id;
  else next._wmsVariantId = variant.id;
  return withTitle(next, variant);
}

/**
 * The line's known variant's title from the code's search results: only the entry with the
 * line's own id counts, never a different product that shares the SKU.
 */
export function withKnownVariantTitle(li: LineItem, items: readonly VariantRecord[]): LineItem {
  const known = wmsVariantId(li);
  const own = known ? items.find((item) => trimmedText(item.id).toLowerCase() === known.toLowerCase()) : undefined;
  return own ? withTitle(li, own) : li;
}

function withTitle(li: LineItem, variant: VariantRecord): LineItem {
  const title = trimmedText(variant.product_title);
  return canonicalProductTitle(li) || !title ? li : { ...li, _wmsProductTitle: title };
}
