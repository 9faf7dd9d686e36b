// Images of a variant as the variant list delivers them. An image is shown only on an exact
// identity match, because a wrong image is worse than none, and only from a URL the station may
// load: a server-relative path (fetched with the session's token) or an HTTPS address.
import { isRecord } from "../../records.js";

export type ImageKind = "variant" | "product";

export interface VariantImage {
  src: string;
  kind: ImageKind;
}

const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f]/;
const HTTPS_URL = /^https:\/\/[^/?#\\\s]+/i;

/**
 * The URL when the station may load it, else null. A path must stay on the server: "//host" and
 * "/\host" (which browsers read as "//host") would carry the session's token to another host.
 */
export function safeImageUrl(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const url = value.trim();
  if (url === "" || CONTROL_CHARACTERS.test(url)) return null;
  if (url.startsWith("/")) return url.startsWith("//") || url.startsWith("/\\") ? null : url;
  return HTTPS_URL.test(url) ? url : null;
}

/** Server-relative paths go through the authenticated media path; HTTPS addresses load directly, without referrer. */
export function imageLoadKind(safeUrl: string): "authenticated" | "direct" {
  return safeUrl.startsWith("/") ? "authenticated" : "direct";
}

function srcOf(value: unknown): unknown {
  return isRecord(value) ? value.src : undefined;
}

/** Variant sources (`image_src`, `expand.image`, each of `expand.images`), then the product image; unsafe and repeated URLs dropped. */
export function collectVariantImages(record: unknown): VariantImage[] {
  if (!isRecord(record)) return [];
  const expand = isRecord(record.expand) ? record.expand : {};
  const listed = Array.isArray(expand.images) ? expand.images.map(srcOf) : [];
  const candidates: [unknown, ImageKind][] = [
    [record.image_src, "variant"],
    [srcOf(expand.image), "variant"],
    ...listed.map((src): [unknown, ImageKind] => [src, "variant"]),
    [record.product_image_src, "product"],
  ];
  const images: VariantImage[] = [];
  for (const [value, kind] of candidates) {
    const src = safeImageUrl(value);
    if (src && !images.some((image) => image.src === src)) images.push({ src, kind });
  }
  return images;
}

function idText(value: unknown): string {
  return typeof value === "string" ? value.trim() : typeof value === "number" ? String(value) : "";
}

/** The entry with exactly that id, only when exactly one entry has it (duplicates are a server or cache fault). */
export function pickVariantImageRecord(list: readonly unknown[], variantId: string): Record<string, unknown> | null {
  const wanted = variantId.trim();
  if (!wanted) return null;
  const hits = list.filter((entry) => isRecord(entry) && idText(entry.id) === wanted);
  return hits.length === 1 ? (hits[0] as Record<string, unknown>) : null;
}

/** The first entry of the product with a product image, reduced to that image so no foreign variant's image gets in. */
export function pickProductImageRecord(list: readonly unknown[], productId: string): { product_image_src: string } | null {
  const wanted = productId.trim();
  if (!wanted) return null;
  for (const entry of list) {
    if (!isRecord(entry) || idText(entry.product_id ?? entry.productId) !== wanted) continue;
    if (typeof entry.product_image_src === "string" && entry.product_image_src.trim() !== "") return { product_image_src: entry.product_image_src };
  }
  return null;
}
