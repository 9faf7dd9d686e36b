// Enter in a dialog's text field or selection submits its form. A form whose buttons live in the dialog foot
// has no submit button of its own, and with more than one field the engine would not submit.
export function submitOnEnter(form: HTMLFormElement, signal: AbortSignal): void {
  form.addEventListener(
    "keydown",
    (event) => {
      if (event.key !== "Enter" || event.isComposing || !(event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement)) return;
      event.preventDefault();
      form.requestSubmit();
    },
    { signal },
  );
}
