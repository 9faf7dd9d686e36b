// The picture of an order line on the order sheet: a fixed slot at once, the product image once
// it is found by an exact identity (the line's station variant or the exact match of its code),
// never a guess. Server pictures need the session's token, so they are fetched and shown from a
// blob address that ends with the view.
import type { Api } from "../../../core/api/api.js";
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { pickVariantMatch } from "../../../core/variants/logic/variant-match.js";
import { collectVariantImages, imageLoadKind } from "../../../core/variants/logic/variant-images.js";
import type { VariantRecord } from "../../../core/variants/logic/variant-record.js";
import { resolvePackLineImageRecord, type ImageKeys, type ImageLookups } from "../logic/pack-images.js";

const NO_IMAGE = "Kein Produktbild hinterlegt";

function itemsOf(answer: unknown): unknown[] {
  const items = (answer as { data?: { items?: unknown } } | null)?.data?.items;
  return Array.isArray(items) ? items : [];
}

/** Lookups over the variant list, each answer kept for the lifetime of the sheet. */
export function imageLookups(api: Api, signal: AbortSignal): ImageLookups {
  const cache = new Map<string, Promise<unknown>>();
  const once = <T>(key: string, load: () => Promise<T>): Promise<T> => {
    if (!cache.has(key)) cache.set(key, load());
    return cache.get(key) as Promise<T>;
  };
  const searchVariants = (code: string) => once(`s:${code}`, async () => itemsOf(await api.variants({ search: code, perPage: "5" }, { signal })));
  return {
    searchVariants,
    exactVariantByCode: async (code) => pickVariantMatch((await searchVariants(code)) as VariantRecord[], code),
    variantProductId: (variantId) =>
      once(`v:${variantId}`, async () => {
        const data = ((await api.variant(variantId, { signal })) as { data?: { product_id?: unknown; productId?: unknown } }).data;
        const id = data?.product_id ?? data?.productId;
        return typeof id === "string" && id.trim() ? id.trim() : null;
      }),
    productVariants: (productId) =>
      once(`p:${productId}`, async () => itemsOf(await api.variants({ product_id: productId, perPage: "100", operational: "false" }, { signal }))),
  };
}

/** The 58 × 58 slot of a line; the picture replaces the symbol when one is found. */
export function lineImage(life: Lifetime, api: Api, lookups: ImageLookups, keys: ImageKeys, alt: string): HTMLElement {
  const slot = h("span", { class: "sheet-line-image", title: NO_IMAGE }, h("span", { "aria-hidden": "true" }, "▧"));
  void (async () => {
    const record = await resolvePackLineImageRecord(keys, lookups);
    const image = record ? collectVariantImages(record)[0] : undefined;
    if (!image || life.released) return;
    let src = image.src;
    if (imageLoadKind(src) === "authenticated") {
      src = URL.createObjectURL(await api.fetchBlob(src, { signal: life.signal }));
      const url = src;
      life.add(() => URL.revokeObjectURL(url));
    }
    if (life.released) return;
    slot.title = alt;
    slot.replaceChildren(h("img", { src, alt, referrerpolicy: "no-referrer" }));
  })().catch(() => {
    // No picture is no fault: the slot keeps its symbol.
  });
  return slot;
}
