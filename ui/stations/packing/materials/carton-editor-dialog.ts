// "Packmittel anlegen" / "Packmittel bearbeiten": what the material is, its size and weight, and
// a live preview of what follows from them (girth, volume, the carrier products it fits). Enter
// saves, Escape cancels; a problem is marked at the field it concerns.
import { choiceTiles, clear, h, markControl, openModal, validateForm, type ChoiceTilesElement } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import { submitOnEnter } from "../../../core/kit/submit-on-enter.js";
import { cartonPreview, cartonSaveProblem } from "../logic/carton-editor.js";
import { CARTON_TYPES, CODE_MAX_LENGTH, cartonType, normalizeCarton, type Carton } from "../logic/cartons.js";

export interface CartonEditorOptions {
  lifetime: Lifetime;
  /** The material to edit, or null for a new one. */
  carton: Carton | null;
  /** The id a new material gets from its dimensions (unique in the list). */
  newId(draft: { lengthMm: number; widthMm: number; heightMm: number }): string;
  /** Stores the material; the dialog closes after it. */
  onSave(carton: Carton): void;
}

function numberInput(value: number | undefined, min: number, extra: Record<string, unknown> = {}): HTMLInputElement {
  return h("input", { type: "number", min: String(min), step: "1", inputmode: "numeric", value: value === undefined ? "" : String(value), ...extra });
}

function field(label: string, control: HTMLElement, hint?: string): HTMLLabelElement {
  return h(
    "label",
    { class: "field carton-field" },
    h("span", { class: "field-label" }, label),
    control,
    hint ? h("span", { class: "carton-field-hint" }, hint) : null,
  );
}

function block(title: string, ...children: HTMLElement[]): HTMLElement {
  return h("section", { class: "carton-block" }, h("h3", { class: "carton-block-title" }, title), ...children);
}

const emptyDim = (input: HTMLInputElement) => input.value.trim() === "" || input.validity.badInput || Number(input.value) < 1;

export function openCartonEditor({ lifetime: owner, carton, newId, onSave }: CartonEditorOptions): void {
  const lifetime = dialogLifetime(owner);
  const signal = lifetime.signal;
  const code = h("input", { type: "text", class: "carton-code", maxlength: CODE_MAX_LENGTH, value: carton?.code ?? "", placeholder: "z. B. K3" });
  const name = h("input", { type: "text", class: "carton-name", value: carton?.name ?? "", placeholder: "z. B. Karton M", autofocus: true });
  const types: ChoiceTilesElement = choiceTiles(
    CARTON_TYPES.map((type) => ({ value: type.id, label: type.label, hint: type.hint })),
    { value: carton ? cartonType(carton) : "karton", ariaLabel: "Art" },
  );
  const dims = [carton?.lengthMm, carton?.widthMm, carton?.heightMm].map((value) => numberInput(value, 1, { class: "carton-dim" }));
  const tare = numberInput(carton?.tareG, 1);
  const maxLoad = numberInput(carton?.maxLoadG, 1);
  const stock = numberInput(carton?.stock, 0);
  const isDefault = h("input", { type: "checkbox", checked: carton?.isDefault === true });
  const active = h("input", { type: "checkbox", checked: carton ? carton.active !== false : true });

  const measures = h("p", { class: "carton-measures" });
  const badges = h("div", { class: "carton-products" });
  const envelopeHint = h("p", { class: "carton-envelope-hint" });

  /** The material as the fields describe it, in the raw form the rules normalise. */
  function draft(): Record<string, unknown> {
    const [lengthMm, widthMm, heightMm] = dims.map((input) => input.value);
    const raw: Record<string, unknown> = {
      id: carton?.id ?? "",
      name: name.value,
      code: code.value,
      type: types.value,
      isEnvelope: false, // the type decides: bag and padded envelope are bags
      lengthMm,
      widthMm,
      heightMm,
      tareG: tare.value,
      maxLoadG: maxLoad.value,
      stock: stock.value === "" ? undefined : stock.value,
    };
    if (isDefault.checked) raw.isDefault = true;
    if (!active.checked) raw.active = false;
    return raw;
  }

  function drawPreview(): void {
    const preview = cartonPreview(draft());
    measures.textContent = preview.measures;
    clear(badges).append(
      ...preview.badges.map((text) => h("span", { class: "badge pm-badge-product" }, text)),
      preview.noProduct ? h("span", { class: "badge pm-badge-none" }, preview.noProduct) : "",
    );
    envelopeHint.textContent = preview.envelopeHint ?? "";
    envelopeHint.hidden = preview.envelopeHint === null;
  }

  // The saving rule as custom validity of the field it concerns (the name, else the first missing
  // side), so the kit marks it there and lifts the mark once it holds.
  function applyRule(): void {
    const problem = cartonSaveProblem(draft());
    const aboutName = problem !== null && name.value.trim() === "";
    name.setCustomValidity(aboutName ? problem : "");
    const side = problem && !aboutName ? (dims.find(emptyDim) ?? dims[0]) : null;
    for (const input of dims) input.setCustomValidity(input === side ? (problem as string) : "");
    for (const control of [name, ...dims]) {
      if (control.hasAttribute("aria-invalid")) markControl(control, control.validationMessage || null);
    }
  }

  const form = h(
    "form",
    { class: "carton-editor" },
    block(
      "Was ist es?",
      h("div", { class: "carton-row carton-row-ident" }, field("Kürzel", code), field("Bezeichnung", name)),
      h("div", { class: "field carton-field" }, h("span", { class: "field-label" }, "Art"), types),
    ),
    block(
      "Wie groß und wie schwer?",
      h("div", { class: "carton-row carton-row-dims" }, field("Länge (mm)", dims[0]), field("Breite (mm)", dims[1]), field("Höhe (mm)", dims[2])),
      h("p", { class: "carton-field-hint" }, "Gemessen wird innen — dort liegt die Ware."),
      h(
        "div",
        { class: "carton-row carton-row-weights" },
        field("Leergewicht (g)", tare, "zieht der Packtisch in die Gewichtserwartung ein"),
        field("Tragfähigkeit (g)", maxLoad, "Grenze des Packmittels, nicht des Carriers"),
        field("Bestand am Platz", stock, "für die Nachbestellung"),
      ),
    ),
    block(
      "Was folgt daraus?",
      h("div", { class: "carton-preview", role: "status" }, measures, badges, envelopeHint),
      h("label", { class: "carton-check" }, isDefault, h("span", null, "Als Standard vorschlagen, wenn kein anderes Packmittel passt")),
      h("label", { class: "carton-check" }, active, h("span", null, "Am Packtisch zur Auswahl anbieten")),
    ),
  );
  for (const type of ["input", "change"]) {
    form.addEventListener(type, applyRule, { signal, capture: true });
    form.addEventListener(type, drawPreview, { signal });
  }
  applyRule();
  drawPreview();

  function save(): void {
    const raw = draft();
    if (!carton) raw.id = newId(normalizeCarton(raw) as Carton);
    const saved = normalizeCarton(raw);
    if (!saved) return; // the rule above keeps the form from submitting without valid dimensions
    onSave(saved);
    handle.close();
  }

  const handle = openModal({
    title: carton ? "Packmittel bearbeiten" : "Packmittel anlegen",
    body: form,
    wide: true,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: "Speichern", class: "primary", onClick: () => form.requestSubmit() },
    ],
  });
  tieModal(handle, lifetime);
  validateForm(form, save, signal);
  submitOnEnter(form, signal);
}
