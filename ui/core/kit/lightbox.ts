import { h } from "./dom.js";
import { focusableElements } from "./focusable.js";

export interface LightboxImage {
  src?: string | null;
  label?: string;
  alt?: string;
}

export interface LightboxConfig {
  images: readonly LightboxImage[];
  index?: number;
  title?: string;
  /** Turns a source that needs the bearer header into a loadable address. */
  resolveSrc?: (src: string) => string | Promise<string>;
}

const LOAD_FAILED = "Bild konnte nicht geladen werden.";

/** Resolved addresses per resolver and source, so each source is resolved at most once. */
const resolvedSources = new WeakMap<object, Map<string, Promise<string>>>();

let closeOpenViewer: (() => void) | null = null;
let viewerKeys: ((event: KeyboardEvent) => void) | null = null;

// Installed when the kit loads, before any view registers its own key handlers, so the
// open viewer gets Escape and the arrow keys first.
if (typeof window !== "undefined") window.addEventListener("keydown", (event) => viewerKeys?.(event), true);

/** Closes an open image viewer (views call this when they are left). */
export function closeImageLightbox(): void {
  closeOpenViewer?.();
}

/** The full-screen image viewer; opening another closes the first. */
export function openImageLightbox({ images, index = 0, title = "Produktbild", resolveSrc }: LightboxConfig): void {
  const shown = images.filter((image): image is LightboxImage & { src: string } => typeof image.src === "string" && image.src !== "");
  if (shown.length === 0) return;
  closeImageLightbox();

  let current = Math.min(Math.max(Math.trunc(Number(index) || 0), 0), shown.length - 1);
  let showing = 0;
  const several = shown.length > 1;
  const focusedBefore = document.activeElement as HTMLElement | null;
  const previousOverflow = document.body.style.overflow;

  const counter = h("span", { class: "lightbox-counter", hidden: !several });
  const picture = h("img", { class: "lightbox-image", alt: "" });
  const caption = h("div", { class: "lightbox-caption" });
  const stage = h(
    "div",
    { class: "lightbox-stage" },
    h(
      "button",
      { type: "button", class: "lightbox-nav lightbox-prev", "aria-label": "Vorheriges Bild", hidden: !several, onClick: () => show(current - 1) },
      "‹",
    ),
    picture,
    h(
      "button",
      { type: "button", class: "lightbox-nav lightbox-next", "aria-label": "Nächstes Bild", hidden: !several, onClick: () => show(current + 1) },
      "›",
    ),
  );
  const thumbs = several
    ? shown.map((image, position) =>
        h(
          "button",
          { type: "button", class: "lightbox-thumb", "aria-label": `Bild ${position + 1} anzeigen`, onClick: () => show(position) },
          thumbImage(image),
        ),
      )
    : [];
  const closeButton = h("button", { type: "button", class: "lightbox-close", "aria-label": "Vollbild schließen", onClick: () => close() }, "×");
  const overlay = h(
    "div",
    { class: "lightbox", role: "dialog", "aria-modal": "true", "aria-label": title },
    h("div", { class: "lightbox-head" }, h("span", { class: "lightbox-title" }, title), counter, closeButton),
    stage,
    caption,
    several ? h("div", { class: "lightbox-thumbs" }, thumbs) : null,
  );
  overlay.addEventListener("click", (event) => {
    if (event.target === overlay || event.target === stage) close();
  });

  function thumbImage(image: LightboxImage & { src: string }): HTMLImageElement {
    const thumb = h("img", { alt: "" });
    loadableSource(image.src, resolveSrc).then(
      (address) => {
        thumb.src = address;
      },
      () => {},
    );
    return thumb;
  }

  function show(position: number): void {
    current = ((position % shown.length) + shown.length) % shown.length;
    const image = shown[current];
    const ticket = ++showing;
    if (several) counter.textContent = `${current + 1} von ${shown.length}`;
    caption.textContent = image.label || image.alt || "";
    picture.alt = image.alt || image.label || "";
    picture.removeAttribute("src");
    thumbs.forEach((thumb, at) => {
      thumb.classList.toggle("is-current", at === current);
      thumb.setAttribute("aria-current", String(at === current));
    });
    const failed = () => {
      if (ticket === showing) caption.textContent = LOAD_FAILED;
    };
    picture.onerror = failed;
    loadableSource(image.src, resolveSrc).then((address) => {
      if (ticket === showing) picture.src = address;
    }, failed);
  }

  const onKeydown = (event: KeyboardEvent) => {
    const actions: Record<string, () => void> = {
      Escape: close,
      ArrowLeft: () => show(current - 1),
      ArrowRight: () => show(current + 1),
      Tab: () => keepFocusInside(event.shiftKey),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    action();
  };

  /** The viewer lies above open dialogs, so it keeps Tab to itself. */
  function keepFocusInside(backwards: boolean): void {
    const focusable = focusableElements(overlay);
    const at = focusable.indexOf(document.activeElement as HTMLElement);
    const next = backwards ? (at <= 0 ? focusable.length - 1 : at - 1) : (at + 1) % focusable.length;
    focusable[next]?.focus();
  }

  function close(): void {
    viewerKeys = null;
    overlay.remove();
    showing++;
    document.body.style.overflow = previousOverflow;
    closeOpenViewer = null;
    if (focusedBefore?.isConnected) focusedBefore.focus();
  }

  viewerKeys = onKeydown;
  document.body.style.overflow = "hidden";
  document.body.appendChild(overlay);
  closeOpenViewer = close;
  show(current);
  closeButton.focus();
}

/** Resolves a source through the resolver once and remembers the answer; a failure is forgotten so a later viewer retries. */
function loadableSource(src: string, resolveSrc: LightboxConfig["resolveSrc"]): Promise<string> {
  if (!resolveSrc) return Promise.resolve(src);
  let cache = resolvedSources.get(resolveSrc);
  if (!cache) resolvedSources.set(resolveSrc, (cache = new Map()));
  let pending = cache.get(src);
  if (!pending) {
    pending = Promise.resolve().then(() => resolveSrc(src));
    cache.set(src, pending);
    pending.catch(() => cache!.delete(src));
  }
  return pending;
}
