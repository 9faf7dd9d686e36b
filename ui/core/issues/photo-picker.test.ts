// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createLifetime, type Lifetime } from "../kit/lifetime.js";
import { photoPicker } from "./photo-picker.js";

let lifetime: Lifetime;
let created: string[];
let revoked: string[];
beforeEach(() => {
  lifetime = createLifetime();
  created = [];
  revoked = [];
  vi.spyOn(URL, "createObjectURL").mockImplementation(() => {
    created.push(`blob:photo-${created.length + 1}`);
    return created.at(-1)!;
  });
  vi.spyOn(URL, "revokeObjectURL").mockImplementation((url) => void revoked.push(url));
});
afterEach(() => {
  lifetime.release();
  vi.restoreAllMocks();
});

const photo = (name: string, type: string, size = 10) => new File([new Uint8Array(size)], name, { type });

function choose(element: HTMLElement, ...files: File[]): void {
  const input = element.querySelector<HTMLInputElement>(".photo-files")!;
  Object.defineProperty(input, "files", { value: files, configurable: true });
  input.dispatchEvent(new Event("change"));
}

const listed = (element: HTMLElement) =>
  [...element.querySelectorAll(".photo-item")].map((item) => [
    item.querySelector(".photo-name")?.textContent,
    item.querySelector(".photo-problem")?.textContent ?? null,
  ]);

describe("photo picker", () => {
  it("lists every choice in order with its problem, previews only acceptable photos and frees each preview once", () => {
    const picker = photoPicker(lifetime);
    const a = photo("a.jpg", "image/jpeg");
    choose(picker.element, a, photo("b.gif", "image/gif"), photo("c.png", "image/png", 0));
    choose(picker.element, a);
    expect(listed(picker.element)).toEqual([
      ["a.jpg", null],
      ["b.gif", "Nur JPEG, PNG oder WebP."],
      ["c.png", "Datei ist leer."],
      ["a.jpg", null],
    ]);
    expect(picker.files().map((file) => file.name)).toEqual(["a.jpg", "b.gif", "c.png", "a.jpg"]);
    expect(created).toEqual(["blob:photo-1", "blob:photo-2"]);

    picker.element.querySelector<HTMLButtonElement>(".photo-item .photo-remove")!.click();
    expect(picker.files().map((file) => file.name)).toEqual(["b.gif", "c.png", "a.jpg"]);
    expect(revoked).toEqual(["blob:photo-1"]);
    lifetime.release();
    expect(revoked).toEqual(["blob:photo-1", "blob:photo-2"]);
  });

  it.each([
    [true, ["photo-files", "photo-camera"]],
    [false, ["photo-files"]],
  ])("offers the rear camera only on a touch device (coarse pointer: %s)", (coarse, inputs) => {
    vi.stubGlobal("matchMedia", (query: string) => ({ matches: coarse && query === "(pointer: coarse)" }));
    const picker = photoPicker(lifetime);
    vi.unstubAllGlobals();
    const found = [...picker.element.querySelectorAll<HTMLInputElement>("input[type=file]")];
    expect(found.map((input) => input.classList[1])).toEqual(inputs);
    expect(found.every((input) => input.accept === "image/jpeg,image/png,image/webp" && input.closest("label") !== null)).toBe(true);
    expect(found.find((input) => input.classList.contains("photo-camera"))?.getAttribute("capture") ?? null).toBe(coarse ? "environment" : null);
  });
});
