// Sets have no stock of their own: their component rows (GET /api/tenant/product-set-items) say
// which products and how many pieces per set, and one variant per component product is chosen.
import { isWmsVariantId } from "./line-codes.js";
import { fieldsOf, readList, readObject } from "./order-record.js";
import { firstNonBlank, numberOf, trimmedText } from "./order-values.js";

export interface SetComponentRow {
  itemProductId: string;
  /** Pieces per set, at least 1. */
  quantity: number;
  title: string;
  /** The pinned component variant, or null when any variant of the product will do. */
  itemVariantId: string | null;
}

/** The component rows of a set-items answer (`data.productSetItems`); none for anything else. */
export function normalizeSetComponents(answer: unknown): SetComponentRow[] {
  const rows = readList(fieldsOf(fieldsOf(answer).data).productSetItems);
  return rows.flatMap((row) => {
    const fields = fieldsOf(row);
    const itemProductId = trimmedText(fields.item_id);
    if (itemProductId === "") return [];
    const quantity = numberOf(fields.quantity);
    return [
      {
        itemProductId,
        quantity: Number.isFinite(quantity) ? Math.max(1, quantity) : 1,
        title: trimmedText(readObject(fields.item)?.title),
        itemVariantId: firstNonBlank(fields.item_variant_id, readObject(fields.itemVariant)?.id) || null,
      },
    ];
  });
}

export interface ComponentChoice<T> {
  variant: T | null;
  /** Several variants and none pinned: any of the product's variants is accepted. */
  ambiguous: boolean;
}

function positionOf(variant: object): number {
  const position = numberOf((variant as { position?: unknown }).position);
  return Number.isFinite(position) ? position : Number.POSITIVE_INFINITY;
}

/**
 * The component product's variant: a pinned one exactly (a missing pinned variant is never
 * replaced by another), else the only one, else the one with the smallest position.
 */
export function pickComponentVariant<T extends { id?: unknown }>(variants: readonly T[], pinnedVariantId: string | null): ComponentChoice<T> {
  if (pinnedVariantId) return { variant: variants.find((variant) => trimmedText(variant.id) === pinnedVariantId) ?? null, ambiguous: false };
  if (variants.length <= 1) return { variant: variants[0] ?? null, ambiguous: false };
  const first = variants.reduce((best, variant) => (positionOf(variant) < positionOf(best) ? variant : best));
  return { variant: first, ambiguous: true };
}

/** The product id of an order line in the station's UUID form (`product_id`, else the `product` object's id), or null. */
export function lineProductId(line: unknown): string | null {
  const fields = fieldsOf(line);
  const id = firstNonBlank(fields.product_id, readObject(fields.product)?.id);
  return isWmsVariantId(id) ? id : null;
}

/** Whether a variant belongs to a set itself: nested sets are not expanded. */
export function isNestedSetVariant(variant: unknown): boolean {
  return readObject(fieldsOf(variant).product)?.is_set === true;
}
