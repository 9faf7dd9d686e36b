// Picking exactly one variant for a scanned code among the hits of the server's broad search
// (a substring match over SKU, barcodes and title). A hit is never proof of identity: only a
// whole-code match counts, and two matching candidates give none rather than the first.
import { codeMatchesAny, normalizeCode, readBarcodeAnswer, type FetchBarcodes, type VariantRecord } from "./variant-record.js";

function onlyOne<T>(matches: readonly T[]): T | null {
  return matches.length === 1 ? matches[0] : null;
}

/** The one item whose primary barcode or SKU equals the code; alternative barcodes are not considered. */
export function pickVariantMatch<T extends VariantRecord>(items: readonly T[], code: string): T | null {
  if (normalizeCode(code) === "") return null;
  return onlyOne(items.filter((item) => codeMatchesAny(code, [item.barcode, item.sku])));
}

/**
 * The one item whose SKU, primary barcode or any of its barcode rows equals the code. All barcode
 * lists load in parallel; an item without id, a failed request or an invalid list gives null.
 */
export async function pickByExactBarcode<T extends VariantRecord>(items: readonly T[], code: string, fetchBarcodes: FetchBarcodes): Promise<T | null> {
  if (items.length === 0 || normalizeCode(code) === "") return null;
  if (items.some((item) => typeof item.id !== "string" || item.id.trim() === "")) return null;
  try {
    const lists = await Promise.all(items.map(async (item) => readBarcodeAnswer(await fetchBarcodes(item.id), item.id)));
    if (lists.some((list) => list === null)) return null;
    return onlyOne(items.filter((item, i) => codeMatchesAny(code, [item.sku, item.barcode, ...(lists[i] ?? [])])));
  } catch {
    return null;
  }
}

/**
 * A primary match decides only when it is the sole candidate: among several, another one may
 * carry the code as an alternative barcode, so then every candidate's barcodes are checked.
 */
export async function pickExactVariantMatch<T extends VariantRecord>(items: readonly T[], code: string, fetchBarcodes: FetchBarcodes): Promise<T | null> {
  const primary = pickVariantMatch(items, code);
  if (primary && items.length === 1) return primary;
  return pickByExactBarcode(items, code, fetchBarcodes);
}
