import { h } from "./dom.js";
import { icon } from "./icons.js";
import { toast } from "./toast.js";

const COPIED_MS = 1400;

/** A small button copying `value` to the clipboard; the click does not reach the surrounding element. */
export function copyButton(value: string, label = "Kopieren"): HTMLButtonElement {
  const button = h("button", { type: "button", class: "copy-button", title: label, "aria-label": label }, icon("copy"));
  let resetTimer: ReturnType<typeof setTimeout> | undefined;
  button.addEventListener("click", async (event) => {
    event.stopPropagation();
    try {
      await navigator.clipboard.writeText(value);
    } catch {
      toast("Kopieren nicht möglich", { type: "warn", timeout: 2000 });
      return;
    }
    button.replaceChildren(icon("check"));
    button.classList.add("is-copied");
    clearTimeout(resetTimer);
    resetTimer = setTimeout(() => {
      button.replaceChildren(icon("copy"));
      button.classList.remove("is-copied");
    }, COPIED_MS);
  });
  return button;
}
