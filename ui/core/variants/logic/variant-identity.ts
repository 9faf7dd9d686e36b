// The hydrated identity of a variant: its detail plus every barcode it carries. Goods receipt binds
// lines to it and books on its id, so hydration fails loudly on any doubtful answer; the list
// image that may come with it is display data only and never turns into an identity error.
import { isRecord } from "../../records.js";
import {
  candidateListFault,
  isPositiveInteger,
  loadAllCandidatePages,
  successData,
  validateBarcodeRows,
  type Answer,
  type FetchBarcodes,
  type FetchVariant,
  type VariantRecord,
} from "./variant-record.js";

export interface HydratedVariant extends VariantRecord {
  sku: string | null;
  /** Every barcode of the variant, the primary one included. */
  barcodes: string[];
}

export interface HydratedVariantWithImage extends HydratedVariant {
  imageRecord: VariantRecord | null;
  imageHydrationError: string | null;
}

/** A page of the product's variant list: GET /api/product-variants with `product_id`, `page`, `perPage`. */
export type FetchListPage = (productId: string, page: number, perPage: number) => Promise<Answer>;

const DETAIL_LABELS = {
  product_id: "Produkt-ID der Detailantwort",
  title: "Variantentitel der Detailantwort",
  sku: "Variant-SKU der Detailantwort",
  barcode: "Variant-Barcode der Detailantwort",
} as const;

export const LIST_IMAGE_MISSING = "Varianten-Liste für die Bildhydrierung fehlt.";

function checkDetailFields(detail: Record<string, unknown>): void {
  for (const field of ["product_id", "title", "sku", "barcode"] as const) {
    const value = detail[field];
    if (value === undefined && (field === "sku" || field === "barcode")) throw new Error(`${DETAIL_LABELS[field]} fehlt.`);
    if (value !== undefined && value !== null && typeof value !== "string") throw new Error(`${DETAIL_LABELS[field]} muss String oder null sein.`);
  }
}

/** Detail and barcodes of one variant, checked; fails with the German text of the first fault. */
export async function hydrateVariantIdentity(variantId: string, fetchVariant: FetchVariant, fetchBarcodes: FetchBarcodes): Promise<HydratedVariant> {
  const id = typeof variantId === "string" ? variantId.trim() : "";
  if (id === "" || typeof fetchVariant !== "function" || typeof fetchBarcodes !== "function") {
    throw new Error("Variant-ID oder Hydrierungsfunktionen fehlen.");
  }
  const [detailAnswer, barcodeAnswer] = await Promise.all([fetchVariant(id), fetchBarcodes(id)]);
  const detail = successData(detailAnswer);
  if (!detail) throw new Error("Variantendetail besitzt keinen success=true-Objekt-Envelope.");
  if (detail.id !== id) throw new Error("Variant-ID der Detailantwort weicht von der Auswahl ab.");
  checkDetailFields(detail);
  const barcodeData = successData(barcodeAnswer);
  if (!barcodeData) throw new Error("Barcode-Hydrierung besitzt keinen success=true-Objekt-Envelope.");
  const result = validateBarcodeRows(barcodeData.barcodes, id);
  if ("error" in result) throw new Error(result.error);
  const barcodes = result.barcodes;
  const primary = typeof detail.barcode === "string" ? detail.barcode.trim() : "";
  if (primary !== "" && !barcodes.some((barcode) => barcode.trim() === primary)) barcodes.push(primary);
  return { ...detail, id, sku: detail.sku as string | null, barcodes };
}

function productIdOf(record: Record<string, unknown>): unknown {
  return record.product_id ?? record.productId;
}

/** The list item of the identity, taken from the complete variant list of its product; fails with the reason. */
async function findListImageRecord(identity: HydratedVariant, fetchListPage: FetchListPage, perPage: number): Promise<VariantRecord> {
  const productId = productIdOf(identity);
  const productText = typeof productId === "string" ? productId.trim() : "";
  if (productText === "") throw new Error("Produkt-ID für die Varianten-Liste fehlt.");
  const pages = await loadAllCandidatePages((page) => fetchListPage(productText, page, perPage));
  if ("failedPage" in pages) {
    throw new Error(
      pages.failedPage === 1
        ? "Varianten-Listenpagination auf Seite 1 ist unvollständig."
        : `Varianten-Listenpagination auf Seite ${pages.failedPage} ist inkonsistent.`,
    );
  }
  const fault = candidateListFault(pages.items, pages.totalItems);
  if (fault === "incomplete") throw new Error("Varianten-Liste wurde nicht vollständig geladen.");
  if (fault === "ids") throw new Error("Varianten-Liste enthält fehlende oder doppelte Variant-IDs.");
  const matches = pages.items.filter((item) => item.id.trim() === identity.id);
  if (matches.length !== 1) throw new Error("Exakte Variant-ID fehlt in der vollständig geladenen Varianten-Liste.");
  const listProductId = productIdOf(matches[0]);
  if (typeof listProductId === "string" && listProductId.trim() !== "" && listProductId.trim() !== productText) {
    throw new Error("Produkt-ID der Bildliste weicht vom Variantendetail ab.");
  }
  return matches[0];
}

/**
 * A hydrated identity with the variant's list item for its images. SKU and barcodes always come
 * from the detail and barcode routes, never from the list; a failure to find the list item is
 * kept in `imageHydrationError` and leaves the identity valid.
 */
export async function hydrateVariantIdentityWithListImage(
  variantId: string,
  fetchVariant: FetchVariant,
  fetchBarcodes: FetchBarcodes,
  fetchListPage: FetchListPage,
  perPage = 100,
): Promise<HydratedVariantWithImage> {
  if (typeof fetchListPage !== "function" || !isPositiveInteger(perPage)) throw new Error(LIST_IMAGE_MISSING);
  const identity = await hydrateVariantIdentity(variantId, fetchVariant, fetchBarcodes);
  try {
    return { ...identity, imageRecord: await findListImageRecord(identity, fetchListPage, perPage), imageHydrationError: null };
  } catch (error) {
    return { ...identity, imageRecord: null, imageHydrationError: error instanceof Error ? error.message : String(error) };
  }
}

/** A field that must be text, null or absent; undefined marks a value of another type. */
function optionalText(value: unknown): string | null | undefined {
  if (value === undefined || value === null) return null;
  return typeof value === "string" ? value : undefined;
}

function barcodeSet(value: unknown): Set<string> | null {
  if (!Array.isArray(value) || !value.every((entry) => typeof entry === "string" && entry.trim() !== "")) return null;
  return new Set(value as string[]);
}

/** True when two hydrated identities describe the same variant unchanged (barcodes as sets). */
export function sameVariantIdentity(left: unknown, right: unknown): boolean {
  if (!isRecord(left) || !isRecord(right)) return false;
  if (typeof left.id !== "string" || left.id !== right.id) return false;
  const pairs = [
    [productIdOf(left), productIdOf(right)],
    [left.title ?? left.variantTitle, right.title ?? right.variantTitle],
    [left.sku, right.sku],
  ];
  for (const [a, b] of pairs) {
    const textA = optionalText(a);
    if (textA === undefined || textA !== optionalText(b)) return false;
  }
  const barcodesA = barcodeSet(left.barcodes);
  const barcodesB = barcodeSet(right.barcodes);
  return barcodesA !== null && barcodesB !== null && barcodesA.size === barcodesB.size && [...barcodesA].every((code) => barcodesB.has(code));
}
