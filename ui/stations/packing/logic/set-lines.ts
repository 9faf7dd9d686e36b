// Sets (bundles) at the packing table: the server sells a set as one line, the packer scans its
// components. Expansion is best effort: what cannot be resolved stays visible. A component that
// cannot be checked by scan (no variant, a nested set) is marked, so the finish names it as an
// open point that needs a recorded override instead of letting the order pass silently.
import { isRecord } from "../../../core/records.js";
import { isWmsVariantId as isStationId, lineCodes } from "./line-codes.js";
import type { LineItem } from "./order-record.js";
import { numberOf, textOf, trimmedText } from "./order-values.js";
import type { PackLine } from "./pack-lines.js";
import { productDisplayTitle } from "./product-title.js";

export interface SetComponent {
  itemProductId: string;
  quantity: number;
  title: string;
  itemVariantId: string | null;
}

/** A variant as the product's variant list delivers it; only the named fields are read. */
export interface ComponentVariant {
  id: string;
  product_id?: string | null;
  sku?: string | null;
  barcode?: string | null;
  grams?: number | null;
  product_title?: string | null;
  position?: unknown;
  product?: { is_set?: boolean | null } | null;
  [field: string]: unknown;
}

export function isSetLine(li: LineItem): boolean {
  return isRecord(li.product) && li.product.is_set === true;
}

export function setProductIdOf(li: LineItem): string | null {
  const product = isRecord(li.product) ? li.product.id : undefined;
  return trimmedText(li.product_id) || trimmedText(product) || null;
}

/** A set line, or an unlinked line whose set nature only its code can reveal. Linked non-sets are trusted. */
export function isSetCandidate(line: PackLine): boolean {
  if (line.isSetParent || line._setComponentOf !== undefined) return false;
  return isSetLine(line.li) || !isStationId(setProductIdOf(line.li));
}

/** The component rows of GET /api/tenant/product-set-items (`data.productSetItems`). */
export function normalizeSetComponents(rows: unknown): SetComponent[] {
  if (!Array.isArray(rows)) return [];
  return rows.filter(isRecord).map((row) => {
    const quantity = numberOf(row.quantity);
    const pinned = trimmedText(row.item_variant_id) || trimmedText(isRecord(row.itemVariant) ? row.itemVariant.id : undefined);
    return {
      itemProductId: textOf(row.item_id).trim(),
      quantity: Number.isNaN(quantity) ? 1 : Math.max(1, quantity),
      title: trimmedText(isRecord(row.item) ? row.item.title : undefined),
      itemVariantId: pinned || null,
    };
  });
}

export interface ComponentChoice {
  variant: ComponentVariant | null;
  /** Several variants and none pinned: the component accepts any variant of its product. */
  ambiguous: boolean;
}

function positionOf(variant: ComponentVariant): number {
  const position = numberOf(variant.position);
  return Number.isFinite(position) ? position : Number.POSITIVE_INFINITY;
}

/** A pinned variant is never replaced by another; else the one variant, or the first by position. */
export function pickComponentVariant(variants: readonly ComponentVariant[], pinnedVariantId: string | null): ComponentChoice {
  if (pinnedVariantId) return { variant: variants.find((variant) => textOf(variant.id).trim() === pinnedVariantId) ?? null, ambiguous: false };
  if (variants.length <= 1) return { variant: variants[0] ?? null, ambiguous: false };
  const first = variants.reduce((best, variant) => (positionOf(variant) < positionOf(best) ? variant : best));
  return { variant: first, ambiguous: true };
}

/** Units of the set this label ships: its open rest, or all of it again when it was shipped. */
export function setOpenQuantity(setLine: PackLine): number {
  return setLine.open > 0 ? setLine.open : setLine.ordered;
}

export const NESTED_SET_SUFFIX = " (verschachteltes Set, nicht expandiert)";

/** A component's pack line; `setProductId` is the set's station product (also when only the line's code revealed it). */
export function buildComponentLine(setLine: PackLine, setProductId: string, component: SetComponent, choice: ComponentChoice): PackLine {
  const nested = choice.variant?.product?.is_set === true;
  const variant = nested ? null : choice.variant;
  const baseTitle = component.title || trimmedText(choice.variant?.product_title);
  const li: LineItem = {
    title: nested ? `${baseTitle}${NESTED_SET_SUFFIX}` : baseTitle,
    product_id: component.itemProductId,
    ...(variant ? { variant_id: variant.id, sku: variant.sku ?? null, barcode: variant.barcode ?? null, grams: variant.grams ?? null } : {}),
  };
  const ordered = Math.max(0, setOpenQuantity(setLine)) * component.quantity;
  const want = variant ? ordered : 0;
  const line: PackLine = {
    li,
    ordered,
    shipped: 0,
    open: ordered,
    want,
    // A set shipped earlier ships its components only when the packer ticks them again.
    selected: variant !== null && want > 0 && setLine.selected,
    packed: 0,
    _setComponentOf: setProductId,
    _setTitle: productDisplayTitle(setLine.li),
    _scannable: variant !== null,
  };
  if (variant && choice.ambiguous) line._componentProductId = component.itemProductId;
  // Only a set that ships with this label leaves something unchecked.
  if (!variant && setLine.selected) line._uncheckable = nested ? "nested-set" : "no-variant";
  return line;
}

export function setHeaderLine(setLine: PackLine): PackLine {
  return { ...setLine, isSetParent: true, want: 0, selected: false, packed: 0 };
}

/** Each expanded set line is replaced by its header and components; all other lines pass unchanged. */
export function expandSetLines(lines: readonly PackLine[], expansions: ReadonlyMap<number, readonly PackLine[]>): PackLine[] {
  return lines.flatMap((line, index) => {
    const components = expansions.get(index);
    return components ? [setHeaderLine(line), ...components] : [line];
  });
}

/** The header row is done once its group has a selected scannable component and all of those are complete. */
export function isSetGroupDone(components: readonly PackLine[]): boolean {
  const counted = components.filter((line) => line.selected && line._scannable !== false);
  return counted.length > 0 && counted.every((line) => line.packed >= line.want);
}

export interface SetExpansionCalls {
  /** The product of the exactly matched variant of a code, or null (cached by the caller). */
  productIdOfCode: (code: string) => Promise<string | null>;
  /** The component rows of a set product (`data.productSetItems`), or null; cached by the caller. */
  setItems: (productId: string) => Promise<unknown>;
  /** The operational variants of a product; the pinned flag asks for the full page. */
  productVariants: (productId: string, pinned: boolean) => Promise<readonly ComponentVariant[]>;
}

async function setProductIdFor(line: PackLine, calls: SetExpansionCalls): Promise<string | null> {
  const own = setProductIdOf(line.li);
  if (isStationId(own)) return own;
  const code = lineCodes(line.li)[0];
  if (!code) return null;
  const resolved = await calls.productIdOfCode(code);
  return isStationId(resolved) ? resolved : null;
}

async function componentChoice(component: SetComponent, calls: SetExpansionCalls): Promise<ComponentChoice> {
  try {
    const variants = await calls.productVariants(component.itemProductId, component.itemVariantId !== null);
    return pickComponentVariant(variants, component.itemVariantId);
  } catch {
    return { variant: null, ambiguous: false };
  }
}

async function expandOne(line: PackLine, calls: SetExpansionCalls): Promise<PackLine[] | null> {
  try {
    const productId = await setProductIdFor(line, calls);
    if (!productId) return null;
    const components = normalizeSetComponents(await calls.setItems(productId).catch(() => null));
    if (components.length === 0) return null;
    const choices = await Promise.all(components.map((component) => componentChoice(component, calls)));
    return components.map((component, i) => buildComponentLine(line, productId, component, choices[i]));
  } catch {
    return null;
  }
}

/**
 * The lines with every set expanded (all candidates in parallel; a failing candidate stays as it
 * is). Opening an order and resuming a saved job both use it, so both give the same topology.
 */
export async function expandSetLinesIfAny(lines: readonly PackLine[], calls: SetExpansionCalls): Promise<PackLine[]> {
  const candidates = lines.flatMap((line, index) => (isSetCandidate(line) ? [index] : []));
  if (candidates.length === 0) return [...lines];
  const expanded = await Promise.all(candidates.map((index) => expandOne(lines[index], calls)));
  const expansions = new Map<number, PackLine[]>();
  candidates.forEach((index, i) => {
    const components = expanded[i];
    if (components) expansions.set(index, components);
  });
  return expandSetLines(lines, expansions);
}

export const SET_EXPANSION_FAILED = { title: "Set", text: "Set konnte nicht aufgelöst werden — Original-Positionen bleiben." } as const;
