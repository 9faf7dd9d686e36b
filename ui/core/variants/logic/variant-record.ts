// The product variant as the station reads it, and the checks that make a server answer
// trustworthy enough to identify an article: a scan must resolve to exactly one variant, so a
// malformed barcode list or an inconsistent page never counts as evidence.
import { isRecord } from "../../records.js";

/** A variant list item or detail in the server's spelling; only the named fields are read. */
export interface VariantRecord {
  id: string;
  product_id?: string | null;
  productId?: string | null;
  sku?: string | null;
  barcode?: string | null;
  title?: string | null;
  variantTitle?: string | null;
  product_title?: string;
  status?: string;
  [field: string]: unknown;
}

/** The server's answer as the API client returns it: the envelope, not yet unpacked. */
export type Answer = unknown;
export type FetchBarcodes = (variantId: string) => Promise<Answer>;
export type FetchVariant = (variantId: string) => Promise<Answer>;

export interface CandidatePage {
  items: VariantRecord[];
  page: number;
  perPage: number;
  totalItems: number;
  totalPages: number;
}

/** Codes are compared whole, after trimming and lower-casing. */
export function normalizeCode(value: unknown): string {
  return typeof value === "string" ? value.trim().toLowerCase() : typeof value === "number" && Number.isFinite(value) ? String(value) : "";
}

/** True when the normalised code is not blank and equals one of the values. */
export function codeMatchesAny(code: string, values: readonly unknown[]): boolean {
  const wanted = normalizeCode(code);
  return wanted !== "" && values.some((value) => normalizeCode(value) === wanted);
}

/** The `data` object of an answer with `success` true, else null. */
export function successData(answer: Answer): Record<string, unknown> | null {
  return isRecord(answer) && answer.success === true && isRecord(answer.data) ? answer.data : null;
}

export function isPositiveInteger(value: unknown): value is number {
  return Number.isInteger(value) && (value as number) > 0;
}

function isNonNegativeInteger(value: unknown): value is number {
  return Number.isInteger(value) && (value as number) >= 0;
}

function isNonBlankText(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

function isTextOrNull(value: unknown): boolean {
  return value === undefined || value === null || typeof value === "string";
}

export const BARCODES_INCOMPLETE = "Barcode-Hydrierung ist unvollständig.";
export const BARCODE_INVALID = "Barcode-Hydrierung enthält einen ungültigen Barcode.";
export const BARCODE_OTHER_VARIANT = "Variant-ID der Barcodeantwort fehlt oder weicht von der Auswahl ab.";

/**
 * The barcodes of a variant's barcode rows, duplicates removed keeping the first; or the text of
 * the first fault (not a list, a row without a usable barcode, a row of another variant).
 */
export function validateBarcodeRows(list: unknown, variantId: string): { barcodes: string[] } | { error: string } {
  if (!Array.isArray(list)) return { error: BARCODES_INCOMPLETE };
  const barcodes: string[] = [];
  for (const row of list) {
    if (!isRecord(row) || !isNonBlankText(row.barcode)) return { error: BARCODE_INVALID };
    if (typeof row.variant_id !== "string" || row.variant_id !== variantId) return { error: BARCODE_OTHER_VARIANT };
    if (!barcodes.includes(row.barcode)) barcodes.push(row.barcode);
  }
  return { barcodes };
}

/** The barcode list of a barcode answer, or null when the answer is no valid list of this variant. */
export function readBarcodeAnswer(answer: Answer, variantId: string): string[] | null {
  const data = successData(answer);
  const result = data ? validateBarcodeRows(data.barcodes, variantId) : null;
  return result && "barcodes" in result ? result.barcodes : null;
}

function isCandidateItem(item: unknown): item is VariantRecord {
  return isRecord(item) && isNonBlankText(item.id) && ["product_id", "productId", "sku", "barcode"].every((field) => isTextOrNull(item[field]));
}

/** A page of the variant list that is internally consistent and is the page asked for; else null. */
export function readVariantCandidatePage(response: Answer, expectedPage: number): CandidatePage | null {
  const data = successData(response);
  if (!data || !Array.isArray(data.items) || !isRecord(data.pagination) || !isPositiveInteger(expectedPage)) return null;
  const { page, perPage, totalItems, totalPages } = data.pagination;
  if (page !== expectedPage || !isPositiveInteger(perPage) || !isNonNegativeInteger(totalItems) || !isNonNegativeInteger(totalPages)) return null;
  if (totalPages !== Math.ceil(totalItems / perPage)) return null;
  if (totalPages === 0 ? page !== 1 || data.items.length > 0 : page > totalPages) return null;
  if (data.items.length > perPage || !data.items.every(isCandidateItem)) return null;
  return { items: data.items, page, perPage, totalItems, totalPages };
}

export type PagesResult = { items: VariantRecord[]; totalItems: number; totalPages: number } | { failedPage: number };

/**
 * Loads page 1 and then pages 2 … totalPages one after the other; every later page must agree
 * with page 1 on `perPage`, `totalItems` and `totalPages`. The first page that fails ends the load.
 */
export async function loadAllCandidatePages(fetchPage: (page: number) => Promise<Answer>): Promise<PagesResult> {
  const first = readVariantCandidatePage(await fetchPage(1), 1);
  if (!first) return { failedPage: 1 };
  const items = [...first.items];
  for (let page = 2; page <= first.totalPages; page += 1) {
    const next = readVariantCandidatePage(await fetchPage(page), page);
    if (!next || next.perPage !== first.perPage || next.totalItems !== first.totalItems || next.totalPages !== first.totalPages) return { failedPage: page };
    items.push(...next.items);
  }
  return { items, totalItems: first.totalItems, totalPages: first.totalPages };
}

/** Why a fully loaded list cannot be trusted: rows missing, or ids blank or repeated; null when sound. */
export function candidateListFault(items: readonly VariantRecord[], totalItems: number): "incomplete" | "ids" | null {
  if (items.length !== totalItems) return "incomplete";
  const ids = items.map((item) => item.id.trim());
  return ids.some((id) => id === "") || new Set(ids).size !== ids.length ? "ids" : null;
}
