// The fields of "Label ohne Auftrag", read back as the form the booking rules check.
import { h } from "../../../core/kit/index.js";
import { manualCarrierLabel, type ManualCarrierOption, type ManualLabelErrors, type ManualLabelField, type ManualLabelForm } from "./logic/manual-label.js";

export interface ManualLabelFields {
  element: HTMLElement;
  read(): ManualLabelForm;
  /** Marks the fields with a problem and clears the others. */
  mark(errors: ManualLabelErrors): void;
}

type TextKey = Exclude<keyof ManualLabelForm, "carrierCode" | "credentialId">;

interface TextField {
  key: TextKey;
  label: string;
  /** Columns of the form's twelve. */
  span: 3 | 4 | 6 | 8 | 9;
  type?: string;
  placeholder?: string;
  /** The rule's field that names its problems, when it is another one. */
  problemField?: ManualLabelField;
  value?: string;
  maxLength?: number;
}

const TEXT_FIELDS: readonly TextField[] = [
  { key: "name", label: "Vor- und Nachname", span: 6 },
  { key: "company", label: "Firma (optional)", span: 6 },
  { key: "street", label: "Straße", span: 9 },
  { key: "houseNumber", label: "Hausnummer", span: 3 },
  { key: "postalCode", label: "PLZ", span: 3 },
  { key: "city", label: "Ort", span: 6 },
  { key: "countryCode", label: "Land (ISO-Code)", span: 3, value: "DE", maxLength: 2 },
  { key: "email", label: "E-Mail (optional)", span: 6, type: "email" },
  { key: "phone", label: "Telefon (optional)", span: 6, type: "tel" },
  { key: "weightG", label: "Gewicht in g", span: 3, type: "number" },
  { key: "lengthMm", label: "Länge in mm (optional)", span: 3, type: "number", problemField: "dimensions" },
  { key: "widthMm", label: "Breite in mm (optional)", span: 3, type: "number", problemField: "dimensions" },
  { key: "heightMm", label: "Höhe in mm (optional)", span: 3, type: "number", problemField: "dimensions" },
  { key: "reason", label: "Grund", span: 8, placeholder: "z. B. Ersatzteil zu Reklamation 4711" },
  { key: "reference", label: "Referenz (optional)", span: 4 },
];

export function manualLabelFields(options: readonly ManualCarrierOption[]): ManualLabelFields {
  const carrier = h(
    "select",
    { name: "carrierCode", autofocus: true },
    h("option", { value: "" }, "Versender wählen …"),
    ...options.map((option) => h("option", { value: option.credentialId }, manualCarrierLabel(option))),
  );
  const inputs = new Map<TextKey, HTMLInputElement>();
  const fieldElements = TEXT_FIELDS.map((field) => {
    const input = h("input", {
      type: field.type ?? "text",
      name: field.key,
      value: field.value ?? "",
      placeholder: field.placeholder,
      maxLength: field.maxLength,
      autocomplete: "off",
      // Typed values are read with the booking rules; the engine's own checks stay out of the way.
      step: field.type === "number" ? "any" : undefined,
    });
    inputs.set(field.key, input);
    return h("label", { class: ["field", `span-${field.span}`] }, h("span", { class: "field-label" }, field.label), input);
  });
  const element = h(
    "div",
    { class: "manual-label-fields" },
    h("label", { class: "field span-12" }, h("span", { class: "field-label" }, "Versender"), carrier),
    ...fieldElements,
  );

  return {
    element,
    read() {
      const chosen = options.find((option) => option.credentialId === carrier.value);
      const texts = Object.fromEntries([...inputs].map(([key, input]) => [key, input.value])) as Record<TextKey, string>;
      return { ...texts, carrierCode: chosen?.carrierCode ?? "", credentialId: chosen?.credentialId ?? "" };
    },
    mark(errors) {
      markInvalid(carrier, Boolean(errors.carrierCode));
      for (const field of TEXT_FIELDS) markInvalid(inputs.get(field.key)!, Boolean(errors[field.problemField ?? (field.key as ManualLabelField)]));
    },
  };
}

function markInvalid(control: HTMLElement, invalid: boolean): void {
  if (invalid) control.setAttribute("aria-invalid", "true");
  else control.removeAttribute("aria-invalid");
}
