// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeImageLightbox, openImageLightbox } from "./lightbox.js";

const IMAGES = [
  { src: "/api/images/1", label: "Vorderseite" },
  { src: "", label: "ohne Quelle" },
  { src: "/api/images/2", alt: "Rückseite" },
  { src: "/api/images/3", label: "Etikett" },
];

const viewer = () => document.querySelector<HTMLElement>(".lightbox");
const shownSrc = () => viewer()?.querySelector<HTMLImageElement>(".lightbox-image")?.getAttribute("src");
const caption = () => viewer()?.querySelector(".lightbox-caption")?.textContent;
const counter = () => viewer()?.querySelector(".lightbox-counter")?.textContent;
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function key(name: string): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { key: name, bubbles: true, cancelable: true });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return event;
}

beforeEach(() => document.body.replaceChildren());
afterEach(() => closeImageLightbox());

describe("openImageLightbox", () => {
  it("shows only images with a source, clamps the start index and wraps both ways", async () => {
    openImageLightbox({ images: IMAGES, index: 9 });
    await settle();
    expect(counter()).toBe("3 von 3");
    expect(caption()).toBe("Etikett");
    key("ArrowRight");
    await settle();
    expect(shownSrc()).toBe("/api/images/1");
    key("ArrowLeft");
    key("ArrowLeft");
    await settle();
    expect(caption()).toBe("Rückseite");
    expect(viewer()?.querySelectorAll(".lightbox-thumb")).toHaveLength(3);
    expect(viewer()?.querySelector(".lightbox-thumb.is-current")?.getAttribute("aria-label")).toBe("Bild 2 anzeigen");
  });

  it("opens nothing without images that have a source", () => {
    openImageLightbox({ images: [{ src: "" }, { src: null }] });
    expect(viewer()).toBeNull();
  });

  it("takes Escape and the arrow keys before any other handler of the page", () => {
    const pageHandler = vi.fn();
    window.addEventListener("keydown", pageHandler, true);
    openImageLightbox({ images: IMAGES });
    const escape = key("Escape");
    window.removeEventListener("keydown", pageHandler, true);
    expect(escape.defaultPrevented).toBe(true);
    expect(pageHandler).not.toHaveBeenCalled();
    expect(viewer()).toBeNull();
  });

  it("resolves each source once and ignores an answer that arrives after the user moved on", async () => {
    const answers = new Map<string, (address: string) => void>();
    const resolveSrc = vi.fn((src: string) => new Promise<string>((resolve) => answers.set(src, resolve)));
    openImageLightbox({ images: IMAGES, resolveSrc });
    key("ArrowRight");
    await settle();
    answers.get("/api/images/1")!("blob:eins");
    await settle();
    expect(shownSrc()).toBeNull();
    answers.get("/api/images/2")!("blob:zwei");
    await settle();
    expect(shownSrc()).toBe("blob:zwei");
    key("ArrowLeft");
    await settle();
    expect(shownSrc()).toBe("blob:eins");
    expect(resolveSrc.mock.calls.map(([src]) => src).sort()).toEqual(["/api/images/1", "/api/images/2", "/api/images/3"]);
  });

  it("says so when a source cannot be loaded", async () => {
    openImageLightbox({ images: [{ src: "/api/images/9", label: "Paket" }], resolveSrc: () => Promise.reject(new Error("401")) });
    await settle();
    expect(caption()).toBe("Bild konnte nicht geladen werden.");
    expect(counter()).toBe("");
    expect(viewer()?.querySelector<HTMLElement>(".lightbox-next")?.hidden).toBe(true);
  });

  it("keeps one viewer, locks page scrolling and restores scrolling and focus on close", () => {
    const opener = document.body.appendChild(document.createElement("button"));
    opener.focus();
    document.body.style.overflow = "auto";
    openImageLightbox({ images: IMAGES, title: "Artikelbilder" });
    openImageLightbox({ images: IMAGES });
    expect(document.querySelectorAll(".lightbox")).toHaveLength(1);
    expect(viewer()?.querySelector(".lightbox-title")?.textContent).toBe("Produktbild");
    expect(document.body.style.overflow).toBe("hidden");
    viewer()!.querySelector<HTMLElement>(".lightbox-stage")!.click();
    expect(viewer()).toBeNull();
    expect(document.body.style.overflow).toBe("auto");
    expect(document.activeElement).toBe(opener);
  });
});
