// The packing notes of an order: the order's note plus the server's read-only handling per
// article. Pure recognition aids; whatever cannot be matched exactly is said so, never guessed.
import { isRecord } from "../../../core/records.js";
import { numberOf, trimmedText } from "./order-values.js";
import type { PackLine } from "./pack-lines.js";
import { packLineImageKeys } from "./pack-images.js";
import { productDisplayTitle } from "./product-title.js";

export interface NoteTarget {
  title: string;
  variantId: string | null;
  productId: string | null;
}

/** One target per line; an ambiguous component gives one per variant actually scanned for it. */
export function noteTargets(lines: readonly PackLine[], stationVariantId: (line: PackLine) => string | null): NoteTarget[] {
  return lines.flatMap((line) => {
    if (line.isSetParent) return [];
    const title = productDisplayTitle(line.li);
    const keys = packLineImageKeys(line, stationVariantId(line));
    if (line._componentProductId !== undefined) {
      return (line._scannedVariants ?? []).map((scanned) => ({ title: `${title} · ${scanned.sku}`, variantId: scanned.variantId, productId: keys.productId }));
    }
    return [{ title, variantId: keys.variantId, productId: keys.productId }];
  });
}

/** The request key: an unchanged key sends nothing (count changes must not trigger requests). */
export function notesKey(orderId: string, shopId: string | null, targets: readonly NoteTarget[]): string {
  return JSON.stringify([orderId, shopId, targets.map((target) => [target.title, target.variantId, target.productId])]);
}

function texts(value: unknown): string[] {
  return (Array.isArray(value) ? value : [value]).map(trimmedText).filter(Boolean);
}

/** The entries of one handling projection, in order; blank values skipped. */
export function packingNoteEntries(projection: unknown): string[] {
  const fields = isRecord(projection) ? projection : {};
  const pack = isRecord(fields.pack) ? fields.pack : {};
  const shipping = isRecord(fields.shipping) ? fields.shipping : {};
  const entries = texts(pack.instruction);
  for (const value of texts(pack.packagingClass)) entries.push(`Verpackung: ${value}`);
  for (const id of texts(pack.packagingIds)) entries.push(`Verpackungsmittel: ${id}`);
  for (const insert of Array.isArray(pack.inserts) ? pack.inserts : []) {
    const key = isRecord(insert) ? trimmedText(insert.key) : "";
    if (!key) continue;
    const quantity = numberOf(isRecord(insert) ? insert.quantity : undefined);
    entries.push(Number.isFinite(quantity) ? `Beilage: ${key} × ${quantity}` : `Beilage: ${key}`);
  }
  for (const value of texts(pack.specialHandling)) entries.push(`Sonderbehandlung: ${value}`);
  for (const value of texts(shipping.shippingClass)) entries.push(`Versandklasse: ${value}`);
  const days = numberOf(pack.minimumRemainingShelfLifeDays);
  if (Number.isFinite(days)) entries.push(`Mindestresthaltbarkeit: ${days} Tage`);
  else if (pack.mhdRequired === true) entries.push("MHD beachten");
  return entries;
}

export type NoteState = "loaded" | "unresolved" | "error";

export interface NoteResult {
  title: string;
  entries: string[];
  state: NoteState;
}

export interface NoteReads {
  /** The product of a variant (variant detail), or null. */
  readVariant: (variantId: string) => Promise<string | null>;
  /** The `projections` of GET /api/products/{productId}/handling. */
  readHandling: (productId: string, variantId: string, shopId: string | null) => Promise<unknown>;
}

function sameShop(value: unknown, shopId: string | null): boolean {
  const shop = trimmedText(value);
  return shopId ? shop === shopId : shop === "";
}

/** Exactly one projection of this product, variant and shop, with a version, a pack object and an insert list. */
function matchingProjection(projections: unknown, productId: string, variantId: string, shopId: string | null): Record<string, unknown> | null {
  if (!Array.isArray(projections)) return null;
  const matches = projections.filter(
    (entry): entry is Record<string, unknown> =>
      isRecord(entry) && trimmedText(entry.productId) === productId && trimmedText(entry.variantId) === variantId && sameShop(entry.shopId, shopId),
  );
  if (matches.length !== 1) return null;
  const [projection] = matches;
  const valid = trimmedText(projection.version) !== "" && isRecord(projection.pack) && Array.isArray(projection.pack.inserts);
  return valid ? projection : null;
}

/** One result per target. Each distinct variant and product is read once per load. */
export async function loadProductPackingNotes(targets: readonly NoteTarget[], shopId: string | null, reads: NoteReads): Promise<NoteResult[]> {
  const variantReads = new Map<string, Promise<string | null>>();
  const handlingReads = new Map<string, Promise<unknown>>();
  const once = <T>(cache: Map<string, Promise<T>>, key: string, read: () => Promise<T>): Promise<T> => {
    let pending = cache.get(key);
    if (!pending) cache.set(key, (pending = read()));
    return pending;
  };
  return Promise.all(
    targets.map(async ({ title, variantId, productId }): Promise<NoteResult> => {
      if (!variantId) return { title, entries: [], state: "unresolved" };
      try {
        const product = productId ?? (await once(variantReads, variantId, () => reads.readVariant(variantId)));
        if (!product) return { title, entries: [], state: "unresolved" };
        const projections = await once(handlingReads, `${product}|${variantId}`, () => reads.readHandling(product, variantId, shopId));
        const projection = matchingProjection(projections, product, variantId, shopId);
        return projection ? { title, entries: packingNoteEntries(projection), state: "loaded" } : { title, entries: [], state: "error" };
      } catch {
        return { title, entries: [], state: "error" };
      }
    }),
  );
}

export const NOTES_TEXTS = Object.freeze({
  title: "Packhinweise aus QN",
  hint: "Nur Hinweise – bestellte Artikel wie gewohnt scannen. Keine zusätzliche Bestätigung.",
  orderNote: "Auftragsnotiz",
  loading: "Produkt-Hinweise werden geladen …",
  unresolved: "Keine eindeutige QN-Variante – Hinweise nicht geladen.",
  error: "QN-Hinweise konnten nicht geladen werden.",
});

/** The card is hidden without an order note when every target loaded without entries. */
export function notesCardVisible(orderNote: string, results: readonly NoteResult[]): boolean {
  return orderNote.trim() !== "" || results.some((result) => result.state !== "loaded" || result.entries.length > 0);
}
