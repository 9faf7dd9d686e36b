// The strict resolver of goods receipt: a scanned code becomes a variant only when the complete,
// consistent hit list of the server's search holds exactly one variant whose SKU or one of whose
// barcodes is the code. It never guesses: any missing or inconsistent answer leaves the scan open.
import { hydrateVariantIdentity, type HydratedVariant } from "./variant-identity.js";
import {
  candidateListFault,
  codeMatchesAny,
  isPositiveInteger,
  loadAllCandidatePages,
  normalizeCode,
  type Answer,
  type FetchBarcodes,
  type FetchVariant,
  type VariantRecord,
} from "./variant-record.js";

export interface VariantSearchFetchers {
  /** GET /api/product-variants with `search` = code, `page`, `perPage`. */
  fetchPage: (code: string, page: number, perPage: number) => Promise<Answer>;
  fetchVariant: FetchVariant;
  fetchBarcodes: FetchBarcodes;
}

export type ResolvedVariant = HydratedVariant & { imageRecord: VariantRecord };

export async function resolveExactVariantSearch(code: string, fetchers: VariantSearchFetchers, perPage = 100): Promise<ResolvedVariant | null> {
  const { fetchPage, fetchVariant, fetchBarcodes } = fetchers ?? {};
  if (normalizeCode(code) === "" || !isPositiveInteger(perPage)) return null;
  if (typeof fetchPage !== "function" || typeof fetchVariant !== "function" || typeof fetchBarcodes !== "function") return null;
  try {
    const pages = await loadAllCandidatePages((page) => fetchPage(code, page, perPage));
    if ("failedPage" in pages || pages.totalItems === 0 || pages.totalPages < 1) return null;
    if (candidateListFault(pages.items, pages.totalItems) !== null) return null;
    const identities = await Promise.all(pages.items.map((item) => hydrateVariantIdentity(item.id.trim(), fetchVariant, fetchBarcodes)));
    const hits = identities.filter((identity) => codeMatchesAny(code, [identity.sku, ...identity.barcodes]));
    if (hits.length !== 1) return null;
    const imageRecord = pages.items.find((item) => item.id.trim() === hits[0].id);
    return imageRecord ? { ...hits[0], imageRecord } : null;
  } catch {
    return null;
  }
}
