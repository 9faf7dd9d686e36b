// The article lookups of one pack view mount, each answer kept for the mount: the broad search per
// code, the exact variant of a scanned code (a failed lookup is not kept, so the next scan asks
// again), the barcodes of a variant, the components of a set and the variants of a product.
import type { Api } from "../../../core/api/api.js";
import { readBarcodeAnswer, type VariantRecord } from "../../../core/variants/logic/variant-record.js";
import { CodeLookupCache, LOOKUP_FAILED, lookUpCodeVariant, lookupProductId, searchItems, type CodeLookup } from "../logic/code-lookup.js";
import { lineResolutionNeed, resolutionCode, withKnownVariantTitle, withResolvedVariant } from "../logic/line-resolution.js";
import type { PackLine } from "../logic/pack-lines.js";
import type { ComponentVariant, SetExpansionCalls } from "../logic/set-lines.js";
import type { ImageLookups } from "../logic/pack-images.js";
import type { Lane } from "./background-lane.js";

export interface PackLookups {
  /** The exact variant of a scanned code; "failed" when no answer could be had (not kept). */
  codeVariant(code: string): Promise<CodeLookup>;
  /** The kept answer for a code, without asking. */
  knownCodeVariant(code: string): CodeLookup | undefined;
  /** All barcodes of a variant (at most one request per variant); [] when they cannot be read. */
  variantBarcodes(variantId: string): Promise<string[]>;
  /** Each line with its station variant and canonical title where its code tells them (each in `lane`); never fails. */
  resolveLines(lines: readonly PackLine[], lane: Lane): Promise<PackLine[]>;
  readonly setExpansion: SetExpansionCalls;
  readonly images: ImageLookups;
  /** GET /api/products/{id}/handling (`projections`). */
  handling(productId: string, variantId: string, shopId: string | null): Promise<unknown>;
  /** The product of a variant (variant detail), or null. */
  variantProductId(variantId: string): Promise<string | null>;
}

function dataOf(answer: unknown): Record<string, unknown> | null {
  const data = (answer as { data?: unknown } | null)?.data;
  return data !== null && typeof data === "object" ? (data as Record<string, unknown>) : null;
}

function itemsOf(answer: unknown): unknown[] {
  const items = dataOf(answer)?.items;
  return Array.isArray(items) ? items : [];
}

export function createPackLookups(api: Api, signal: AbortSignal): PackLookups {
  const codes = new CodeLookupCache<CodeLookup>();
  const kept = new Map<string, Promise<unknown>>();
  /** Kept answers; a failed request is forgotten so the next use asks again. */
  const once = <T>(key: string, load: () => Promise<T>): Promise<T> => {
    let pending = kept.get(key) as Promise<T> | undefined;
    if (!pending) {
      pending = load();
      kept.set(key, pending);
      pending.catch(() => kept.delete(key));
    }
    return pending;
  };
  const options = { signal };

  const searchAnswer = (code: string) => once(`s:${code.trim().toLowerCase()}`, () => api.variants({ search: code.trim(), perPage: "5" }, options));
  const searchList = async (code: string): Promise<VariantRecord[]> => searchItems(await searchAnswer(code)) ?? [];
  const fetchBarcodes = (variantId: string) => once(`b:${variantId}`, () => api.variantBarcodes(variantId, options));
  const calls = { searchVariants: searchAnswer, fetchBarcodes };

  const codeVariant = (code: string) => codes.lookup(code, () => lookUpCodeVariant(code, calls), LOOKUP_FAILED);

  const variantProductId = (variantId: string) =>
    once(`v:${variantId}`, async () => {
      const data = dataOf(await api.variant(variantId, options));
      const id = data?.product_id ?? data?.productId;
      return typeof id === "string" && id.trim() ? id.trim() : null;
    });

  const productVariants = (productId: string, perPage: string, operational: string) =>
    once(`p:${productId}:${perPage}:${operational}`, async () => itemsOf(await api.variants({ product_id: productId, perPage, operational }, options)));

  async function resolveLine(line: PackLine): Promise<PackLine> {
    const need = lineResolutionNeed(line.li);
    const code = resolutionCode(line.li);
    if (!need || !code) return line;
    try {
      if (need === "variant") {
        const found = await codeVariant(code);
        return found.status === "found" ? { ...line, li: withResolvedVariant(line.li, found.variant) } : line;
      }
      return { ...line, li: withKnownVariantTitle(line.li, await searchList(code)) };
    } catch {
      return line;
    }
  }

  return {
    codeVariant,
    knownCodeVariant: (code) => codes.peek(code),
    async variantBarcodes(variantId) {
      try {
        return readBarcodeAnswer(await fetchBarcodes(variantId), variantId) ?? [];
      } catch {
        return [];
      }
    },
    resolveLines: (lines, lane) => Promise.all(lines.map((line) => (lineResolutionNeed(line.li) ? lane(() => resolveLine(line)) : line))),
    setExpansion: {
      productIdOfCode: async (code) => lookupProductId(await codeVariant(code)),
      setItems: (productId) => once(`set:${productId}`, async () => dataOf(await api.productSetItems(productId, options))?.productSetItems ?? null),
      productVariants: async (productId, pinned) => (await productVariants(productId, pinned ? "100" : "5", "true")) as ComponentVariant[],
    },
    images: {
      searchVariants: searchList,
      exactVariantByCode: async (code) => {
        const found = await codeVariant(code);
        return found.status === "found" ? found.variant : null;
      },
      variantProductId,
      productVariants: (productId) => productVariants(productId, "100", "false"),
    },
    handling: (productId, variantId, shopId) =>
      once(`h:${productId}:${variantId}:${shopId ?? ""}`, async () => dataOf(await api.productHandling(productId, variantId, shopId, options))?.projections),
    variantProductId,
  };
}
