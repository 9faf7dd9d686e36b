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
 * What an exact lookup found: one variant, none, or no answer to judge by (a barcode request
 * failed or answered no valid list). Only "found" and "none" are answers worth remembering.
 */
export type ExactMatch<T> = { status: "found"; variant: T } | { status: "none" } | { status: "failed" };

const NONE = { status: "none" } as const;
const FAILED = { status: "failed" } as const;

function foundOrNone<T>(variant: T | null): ExactMatch<T> {
  return variant ? { status: "found", variant } : NONE;
}

function matchedVariant<T>(match: ExactMatch<T>): T | null {
  return match.status === "found" ? match.variant : null;
}

async function barcodeMatch<T extends VariantRecord>(items: readonly T[], code: string, fetchBarcodes: FetchBarcodes): Promise<ExactMatch<T>> {
  if (items.length === 0 || normalizeCode(code) === "") return NONE;
  if (items.some((item) => typeof item.id !== "string" || item.id.trim() === "")) return NONE;
  try {
    const lists = await Promise.all(items.map(async (item) => readBarcodeAnswer(await fetchBarcodes(item.id), item.id)));
    if (lists.some((list) => list === null)) return FAILED;
    return foundOrNone(onlyOne(items.filter((item, i) => codeMatchesAny(code, [item.sku, item.barcode, ...(lists[i] ?? [])]))));
  } catch {
    return FAILED;
  }
}

/**
 * The one item whose SKU, primary barcode or any of its barcode rows equals the code. All barcode
 * lists load in parallel; an item without id, a failed request or an invalid list gives null.
 */
export async function pickByExactBarcode<T extends VariantRecord>(items: readonly T[], code: string, fetchBarcodes: FetchBarcodes): Promise<T | null> {
  return matchedVariant(await barcodeMatch(items, code, fetchBarcodes));
}

/**
 * A primary match decides only when it is the sole candidate: among several, another one may
 * carry the code as an alternative barcode, so then every candidate's barcodes are checked.
 */
export async function exactVariantMatch<T extends VariantRecord>(items: readonly T[], code: string, fetchBarcodes: FetchBarcodes): Promise<ExactMatch<T>> {
  const primary = pickVariantMatch(items, code);
  if (primary && items.length === 1) return { status: "found", variant: primary };
  return barcodeMatch(items, code, fetchBarcodes);
}

export async function pickExactVariantMatch<T extends VariantRecord>(items: readonly T[], code: string, fetchBarcodes: FetchBarcodes): Promise<T | null> {
  return matchedVariant(await exactVariantMatch(items, code, fetchBarcodes));
}
