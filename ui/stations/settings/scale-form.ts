// Small form builders of the scale settings view: a labelled field and a select.
import { h, type Child } from "../../core/kit/index.js";

export interface SelectChoice {
  value: string;
  label: string;
}

/** A control with its label above it; the label names the control for assistive technology. */
export function labelled(label: string, control: Child, extraClass?: string): HTMLLabelElement {
  return h("label", { class: ["scale-field", extraClass] }, h("span", { class: "scale-field-label" }, label), control);
}

export function select(choices: readonly SelectChoice[], value: string, onChoose: (value: string) => void, { disabled = false } = {}): HTMLSelectElement {
  const element = h(
    "select",
    { disabled, onChange: () => onChoose(element.value) },
    choices.map((choice) => h("option", { value: choice.value }, choice.label)),
  );
  element.value = value;
  return element;
}

/** A titled section of the card. */
export function section(title: string, ...children: Child[]): HTMLElement {
  return h("section", { class: "scale-section" }, h("h3", { class: "scale-section-title" }, title), ...children);
}
