// The photo field of a report: files chosen through the system's file dialog (several at once,
// limited to the photo types) and, on touch devices, straight from the rear camera. Every chosen
// file is listed with a preview and its problem under the server's limits, and can be removed
// again, so a bad file is seen before anything is sent.
import { h } from "../kit/dom.js";
import type { Lifetime } from "../kit/lifetime.js";
import { PHOTO_ACCEPT, photoProblem } from "./logic/issue-report.js";

export interface PhotoPicker {
  readonly element: HTMLElement;
  /** The chosen files, in the order chosen. */
  files(): File[];
}

let pickerCounter = 0;

/** Touch devices open the camera for a `capture` input; elsewhere it would be a second file dialog. */
function offersCamera(): boolean {
  return globalThis.matchMedia?.("(pointer: coarse)").matches ?? false;
}

export function photoPicker(lifetime: Lifetime, { label = "Fotos" }: { label?: string } = {}): PhotoPicker {
  const labelId = `photo-picker-${++pickerCounter}`;
  const chosen: { file: File; item: HTMLElement }[] = [];
  const list = h("ul", { class: "photo-list", "aria-label": "Gewählte Fotos" });

  function add(files: FileList | null): void {
    for (const file of files ?? []) chosen.push(listed(file));
  }

  function listed(file: File): { file: File; item: HTMLElement } {
    const problem = photoProblem(file);
    const url = problem ? null : URL.createObjectURL(file);
    const release = lifetime.add(() => {
      if (url) URL.revokeObjectURL(url);
    });
    const remove = h("button", { type: "button", class: "photo-remove", "aria-label": `${file.name} entfernen`, title: "Foto entfernen" }, "×");
    const item = h(
      "li",
      { class: ["photo-item", problem ? "photo-bad" : null] },
      url ? h("img", { class: "photo-thumb", src: url, alt: "" }) : h("span", { class: "photo-thumb", "aria-hidden": "true" }, "▧"),
      h(
        "span",
        { class: "photo-text" },
        h("span", { class: "photo-name", title: file.name }, file.name),
        problem ? h("span", { class: "photo-problem", role: "alert" }, problem) : null,
      ),
      remove,
    );
    remove.addEventListener(
      "click",
      () => {
        const index = chosen.findIndex((entry) => entry.item === item);
        if (index >= 0) chosen.splice(index, 1);
        item.remove();
        release();
      },
      { signal: lifetime.signal },
    );
    list.append(item);
    return { file, item };
  }

  function chooser(text: string, attributes: Record<string, unknown>): HTMLElement {
    const input = h("input", { type: "file", accept: PHOTO_ACCEPT, ...attributes });
    // Emptied after each choice, so choosing the same file again adds it again.
    input.addEventListener(
      "change",
      () => {
        add(input.files);
        input.value = "";
      },
      { signal: lifetime.signal },
    );
    return h("label", { class: "photo-choose" }, input, h("span", null, text));
  }

  const element = h(
    "div",
    { class: "field photo-picker", role: "group", "aria-labelledby": labelId },
    h("span", { class: "field-label", id: labelId }, label),
    h(
      "div",
      { class: "photo-actions" },
      chooser("Fotos wählen …", { multiple: true, class: "photo-input photo-files" }),
      offersCamera() ? chooser("📷 Kamera", { capture: "environment", class: "photo-input photo-camera" }) : null,
      h("span", { class: "photo-limits" }, "JPEG, PNG oder WebP, bis 5 MB je Foto"),
    ),
    list,
  );
  return { element, files: () => chosen.map((entry) => entry.file) };
}
