// The step bar under the header band: "Artikel packen", "Paket & Versandweg", "Label drucken",
// each done (✓), active or to do, and beside it the two keys of the pack view.
import { h } from "../../../core/kit/index.js";
import { KEY_HINTS, STEP_DONE_MARK, STEP_LABELS, type StepState } from "../logic/finish-bar.js";

export interface StepBar {
  readonly element: HTMLElement;
  show(states: readonly StepState[]): void;
}

export function stepBar(): StepBar {
  const marks = STEP_LABELS.map(() => h("span", { class: "pack-step-mark", "aria-hidden": "true" }));
  const steps = STEP_LABELS.map((label, index) => h("li", { class: "pack-step" }, marks[index], h("span", { class: "pack-step-label" }, label)));
  const hints = h("div", { class: "pack-key-hints" }, ...KEY_HINTS.map(({ key, text }) => [h("kbd", null, key), text]));
  return {
    element: h("div", { class: "pack-steps" }, h("ol", { class: "pack-step-list", "aria-label": "Schritte" }, ...steps), hints),
    show(states) {
      states.forEach((state, index) => {
        steps[index].dataset.state = state;
        if (state === "active") steps[index].setAttribute("aria-current", "step");
        else steps[index].removeAttribute("aria-current");
        marks[index].textContent = state === "done" ? STEP_DONE_MARK : String(index + 1);
      });
    },
  };
}
