// The fields of "Lieferadresse anpassen", prefilled from the address. For DHL they carry DHL's
// limits as input limits and the fields DHL needs are required; every field has its error line
// (the kit's) and a line for the note of a field the dialog filled in.
import { DHL_ADDRESS_LIMITS } from "../../../core/addresses/logic/address-fields.js";
import { COUNTRY_REQUIRED } from "../../../core/addresses/logic/country-codes.js";
import { EDITED_FIELDS, type EditedField, type EditedFields } from "../../../core/addresses/logic/address-save.js";
import { controlProblem, h, markControl } from "../../../core/kit/index.js";

interface FieldSpec {
  label: string;
  /** DHL's input limit. */
  dhlMax?: number;
  /** DHL needs the field: its message when it is empty. */
  dhlRequired?: string;
  /** The on-screen keyboard's kind; the rules of saving decide what is valid. */
  inputMode?: string;
}

const L = DHL_ADDRESS_LIMITS;
const FIELDS: Readonly<Record<EditedField, FieldSpec>> = {
  first_name: { label: "Vorname", dhlMax: L.name },
  last_name: { label: "Nachname", dhlMax: L.name },
  company: { label: "Firma (optional)", dhlMax: L.company },
  address1: { label: "Straße & Nr.", dhlRequired: "Straße und Hausnummer sind erforderlich." },
  address2: { label: "Adresszusatz (optional)", dhlMax: L.addressAddition },
  postnummer: { label: "Postnummer (nur Packstation/Filiale)", dhlMax: 10, inputMode: "numeric" },
  zip: { label: "PLZ", dhlMax: L.postcode, dhlRequired: "PLZ ist erforderlich." },
  city: { label: "Ort", dhlRequired: "Ort ist erforderlich." },
  country_code: { label: "Land (z.B. DE)", dhlRequired: COUNTRY_REQUIRED },
  phone: { label: "Telefon (optional, z. B. +49 …)", dhlMax: L.phone, inputMode: "tel" },
  email: { label: "E-Mail (optional)", dhlMax: L.email, inputMode: "email" },
};

/** Fields that span the whole row of the form. */
const WIDE: ReadonlySet<EditedField> = new Set(["company", "address1", "email"]);
const NAME_FIELDS: ReadonlySet<EditedField> = new Set(["first_name", "last_name"]);

export interface AddressForm {
  form: HTMLFormElement;
  inputs: Record<EditedField, HTMLInputElement>;
  values(): EditedFields;
  /** Fills a field as the dialog's own help, with a visible note under it. */
  fill(field: EditedField, value: string, note: string): void;
  /** A note under a field without changing it. */
  note(field: EditedField, text: string, tone: "ok" | "warn"): void;
  markErrors(errors: Readonly<Record<string, string>>): void;
}

export function addressForm(fields: EditedFields, dhl: boolean, signal: AbortSignal): AddressForm {
  const inputs = {} as Record<EditedField, HTMLInputElement>;
  const notes = {} as Record<EditedField, HTMLElement>;
  const rows = EDITED_FIELDS.map((field) => {
    const spec = FIELDS[field];
    const input = h("input", {
      type: "text",
      inputMode: spec.inputMode,
      name: field,
      value: fields[field],
      autocomplete: "off",
      maxLength: dhl && spec.dhlMax ? spec.dhlMax : undefined,
      required: dhl && spec.dhlRequired ? true : undefined,
    });
    if (dhl && spec.dhlRequired) input.dataset.invalidHint = spec.dhlRequired;
    if (dhl && field === "postnummer") {
      input.pattern = "\\d{6,10}";
      input.dataset.invalidHint = "Postnummer muss aus 6–10 Ziffern bestehen.";
    }
    inputs[field] = input;
    notes[field] = h("span", { class: "address-note", hidden: true });
    const label = h("span", { class: "field-label" }, spec.label, input.required ? h("span", { class: "required-mark", "aria-hidden": "true" }, " *") : null);
    return h("label", { class: ["field", WIDE.has(field) ? "field-wide" : null], dataset: { field } }, label, input, notes[field]);
  });
  const form = h("form", { class: "address-form" }, ...rows);

  // Typing clears a field's error line; the name is checked as one, so a name field clears both.
  form.addEventListener(
    "input",
    (event) => {
      const field = (event.target as HTMLInputElement).name as EditedField;
      const touched = NAME_FIELDS.has(field) ? [...NAME_FIELDS] : [field];
      for (const name of touched) if (inputs[name]?.hasAttribute("aria-invalid")) markControl(inputs[name], controlProblem(inputs[name]));
    },
    { signal },
  );

  return {
    form,
    inputs,
    values: () => Object.fromEntries(EDITED_FIELDS.map((field) => [field, inputs[field].value])) as EditedFields,
    fill(field, value, text) {
      inputs[field].value = value;
      this.note(field, text, "ok");
    },
    note(field, text, tone) {
      notes[field].textContent = text;
      notes[field].dataset.tone = tone;
      notes[field].hidden = false;
    },
    markErrors(errors) {
      for (const field of EDITED_FIELDS) markControl(inputs[field], errors[field] ?? null);
    },
  };
}
