// The picture of a pack line: a fixed 58 × 58 slot at once (the list does not jump), the
// thumbnail once an image is found by an exact identity, never a guess; a click shows every image
// of the line full-screen. Server pictures need the session's token, so they are fetched and shown
// from blob addresses that are freed when the view ends.
import type { Api } from "../../../core/api/api.js";
import { h, openImageLightbox } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { collectVariantImages, imageLoadKind, type VariantImage } from "../../../core/variants/logic/variant-images.js";
import type { Lane } from "./background-lane.js";
import { IMAGE_TEXTS, resolvePackLineImageRecord, type ImageKeys, type ImageLookups } from "../logic/pack-images.js";

export interface LineImageSlot {
  readonly element: HTMLElement;
  /** Looks the images up and fills the slot (once). */
  load(): void;
}

export interface LineImages {
  /** The fixed slot of a line. */
  slot(keys: ImageKeys, title: string, sku: string): LineImageSlot;
}

/** Images per line key and blob addresses per server path, both for the view's lifetime. */
export function lineImages(life: Lifetime, api: Api, lookups: ImageLookups, lane: Lane): LineImages {
  const found = new Map<string, Promise<VariantImage[]>>();
  const blobs = new Map<string, Promise<string>>();

  function imagesOf(keys: ImageKeys): Promise<VariantImage[]> {
    const key = JSON.stringify(keys);
    let images = found.get(key);
    if (!images) {
      // A failed lookup counts as no image and is kept: the checklist redraws on every scan.
      images = lane(() => resolvePackLineImageRecord(keys, lookups)).then(collectVariantImages, () => []);
      found.set(key, images);
    }
    return images;
  }

  function loadable(src: string): Promise<string> {
    if (imageLoadKind(src) === "direct") return Promise.resolve(src);
    let url = blobs.get(src);
    if (!url) {
      url = lane(() => api.fetchBlob(src, { signal: life.signal })).then((blob) => {
        const address = URL.createObjectURL(blob);
        life.add(() => URL.revokeObjectURL(address));
        return address;
      });
      url.catch(() => blobs.delete(src));
      blobs.set(src, url);
    }
    return url;
  }

  const missing = () => h("span", { class: "pack-line-image is-missing", title: IMAGE_TEXTS.missing }, h("span", { "aria-hidden": "true" }, "▧"));

  return {
    slot(keys, title, sku) {
      const slot = h("span", { class: "pack-line-image-slot" }, missing());
      let started = false;
      const fill = async () => {
        const images = await imagesOf(keys);
        if (images.length === 0 || life.released) return;
        const src = await loadable(images[0].src);
        if (life.released || !slot.isConnected) return;
        const alt = IMAGE_TEXTS.alt(title, sku || "—");
        const picture = h("img", { src, alt, referrerpolicy: "no-referrer" });
        const button = h(
          "button",
          {
            type: "button",
            class: "pack-line-image",
            title: IMAGE_TEXTS.open(images.length),
            lifetime: life,
            onclick: () =>
              openImageLightbox({
                title,
                images: images.map((image) => ({ src: image.src, label: IMAGE_TEXTS.caption(title, image.kind), alt })),
                resolveSrc: loadable,
              }),
          },
          picture,
        );
        // A picture that cannot be shown puts the symbol back.
        picture.addEventListener("error", () => slot.replaceChildren(missing()), { once: true, signal: life.signal });
        slot.replaceChildren(button);
      };
      return {
        element: slot,
        load: () => {
          if (started) return;
          started = true;
          // No picture is no fault: the slot keeps its symbol.
          fill().catch(() => {});
        },
      };
    },
  };
}
