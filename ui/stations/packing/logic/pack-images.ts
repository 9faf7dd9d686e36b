// Which image a pack line shows. Only an exact identity counts: the line's own station variant,
// the exact single match of its code, or the product an ambiguous bundle component stands for.
import { isRecord } from "../../../core/records.js";
import { collectVariantImages, pickProductImageRecord, pickVariantImageRecord, type VariantImage } from "../../../core/variants/logic/variant-images.js";
import { isWmsVariantId as isStationId } from "./line-codes.js";
import { resolutionCode } from "./line-resolution.js";
import type { PackLine } from "./pack-lines.js";

export interface ImageKeys {
  variantId: string | null;
  code: string;
  productId: string | null;
}

/** The keys of a line; channel product ids are dropped, they match nothing in the station. */
export function packLineImageKeys(line: PackLine, stationVariantId: string | null): ImageKeys {
  const product = isRecord(line.li.product) ? line.li.product.id : undefined;
  const productCandidates = line._componentProductId !== undefined ? [line._componentProductId] : [line.li.product_id, product];
  const productId = productCandidates.map((id) => (typeof id === "string" ? id.trim() : "")).find(isStationId) ?? null;
  return { variantId: isStationId(stationVariantId) ? stationVariantId.trim() : null, code: resolutionCode(line.li), productId };
}

/** The cache key of a line's image record, or null when it has nothing to look up by. */
export function imageCacheKey(keys: ImageKeys): string | null {
  if (keys.variantId) return `v:${keys.variantId}`;
  if (keys.code) return `c:${keys.code.toLowerCase()}`;
  return keys.productId ? `p:${keys.productId}` : null;
}

export interface ImageLookups {
  /** The broad (cached) result list of a code search. */
  searchVariants: (code: string) => Promise<readonly unknown[]>;
  /** The exact single match of a code, or null. */
  exactVariantByCode: (code: string) => Promise<unknown>;
  /** The product of a variant (variant detail), or null. */
  variantProductId: (variantId: string) => Promise<string | null>;
  /** Every variant of a product, not only operational ones. */
  productVariants: (productId: string) => Promise<readonly unknown[]>;
}

/** The record whose images the line shows, or null. Failures of the lookups propagate; the caller counts them as no image. */
export async function resolvePackLineImageRecord(keys: ImageKeys, lookups: ImageLookups): Promise<Record<string, unknown> | null> {
  if (keys.variantId) {
    if (keys.code) {
      const hit = pickVariantImageRecord(await lookups.searchVariants(keys.code), keys.variantId);
      if (hit) return hit;
    }
    const productId = keys.productId ?? (await lookups.variantProductId(keys.variantId));
    if (!productId) return null;
    const list = await lookups.productVariants(productId);
    return pickVariantImageRecord(list, keys.variantId) ?? pickProductImageRecord(list, productId);
  }
  if (keys.code) {
    const exact = await lookups.exactVariantByCode(keys.code);
    if (isRecord(exact)) return exact;
  }
  return keys.productId ? pickProductImageRecord(await lookups.productVariants(keys.productId), keys.productId) : null;
}

/**
 * Image results per key for the view's life: empty results and failures are kept as "no image"
 * too (the checklist is redrawn on every scan, and a missing article would be asked again each
 * time), and concurrent requests for one key share one lookup.
 */
export class ImageCache {
  private readonly results = new Map<string, Promise<VariantImage[]>>();

  images(keys: ImageKeys, lookups: ImageLookups): Promise<VariantImage[]> {
    const key = imageCacheKey(keys);
    if (!key) return Promise.resolve([]);
    let result = this.results.get(key);
    if (!result) {
      result = resolvePackLineImageRecord(keys, lookups).then(collectVariantImages, () => []);
      this.results.set(key, result);
    }
    return result;
  }

  clear(): void {
    this.results.clear();
  }
}

export const IMAGE_TEXTS = Object.freeze({
  missing: "Kein Produktbild hinterlegt",
  open: (count: number) => (count > 1 ? `Vollbild öffnen (${count} Bilder)` : "Vollbild öffnen"),
  alt: (title: string, sku: string) => `${title} · SKU ${sku}`,
  caption: (title: string, kind: VariantImage["kind"]) => `${title} — ${kind === "variant" ? "Variantenbild" : "Produktbild"}`,
});
