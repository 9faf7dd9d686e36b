// Form validation in German through the kit: the form is `novalidate`, so the engine never shows
// its own bubble; on submit every control that fails its constraints is marked (red border,
// `aria-invalid`, a German line under it) and the first one gets the focus. A mark goes as soon
// as its control is valid again.
import { h } from "./dom.js";
import { validityText } from "./logic/validity-text.js";

type Control = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

const ERROR_CLASS = "field-error";

function isControl(element: Element): element is Control {
  return element instanceof HTMLInputElement || element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement;
}

/** The control's problem in German, or null when it is valid. */
export function controlProblem(control: Control): string | null {
  if (control.disabled || control.checkValidity()) return null;
  const v = control.validity;
  const input = control instanceof HTMLInputElement ? control : null;
  return validityText({
    valueMissing: v.valueMissing,
    typeMismatch: v.typeMismatch,
    badInput: v.badInput,
    rangeUnderflow: v.rangeUnderflow,
    rangeOverflow: v.rangeOverflow,
    stepMismatch: v.stepMismatch,
    tooShort: v.tooShort,
    tooLong: v.tooLong,
    patternMismatch: v.patternMismatch,
    customError: v.customError,
    type: control.type,
    min: input?.min,
    max: input?.max,
    minLength: input?.minLength,
    maxLength: input?.maxLength,
    customMessage: control.validationMessage,
    hint: control.dataset.invalidHint,
  });
}

function errorLineOf(control: Control): HTMLElement | null {
  const next = control.nextElementSibling;
  return next instanceof HTMLElement && next.classList.contains(ERROR_CLASS) ? next : null;
}

/** Marks a control with a German problem, or clears its mark when `problem` is null. */
export function markControl(control: Control, problem: string | null): void {
  const line = errorLineOf(control);
  if (!problem) {
    control.removeAttribute("aria-invalid");
    line?.remove();
    return;
  }
  control.setAttribute("aria-invalid", "true");
  if (line) line.textContent = problem;
  else control.after(h("span", { class: ERROR_CLASS, role: "alert" }, problem));
}

/** Marks every invalid control of `root`; focuses the first one and returns false if there was any. */
export function checkControls(root: ParentNode): boolean {
  let first: Control | null = null;
  for (const element of root.querySelectorAll("input, select, textarea")) {
    if (!isControl(element)) continue;
    const problem = controlProblem(element);
    markControl(element, problem);
    if (problem && !first) first = element;
  }
  first?.focus();
  return first === null;
}

/**
 * Takes over a form's validation: `onValid` runs on a submit (button or Enter) only when every
 * control is valid. Listeners end with `signal` when one is given.
 */
export function validateForm(form: HTMLFormElement, onValid: () => unknown, signal?: AbortSignal): void {
  form.noValidate = true;
  form.addEventListener(
    "submit",
    (event) => {
      event.preventDefault();
      if (checkControls(form)) onValid();
    },
    { signal },
  );
  // A marked control loses its mark once it is valid; unmarked controls are left alone while typing.
  const recheck = (event: Event) => {
    const control = event.target;
    if (control instanceof Element && isControl(control) && control.hasAttribute("aria-invalid")) markControl(control, controlProblem(control));
  };
  form.addEventListener("input", recheck, { signal });
  form.addEventListener("change", recheck, { signal });
}
