import { h } from "./dom.js";

/** A spinner line for content that is on its way. */
export function loading(text = "Lädt …"): HTMLDivElement {
  return h("div", { class: "loading", role: "status" }, h("span", { class: "spinner", "aria-hidden": "true" }), h("span", null, text));
}

/** An empty-state block. */
export function empty(text: string, icon = "∅"): HTMLDivElement {
  return h("div", { class: "empty-state" }, h("div", { class: "empty-icon", "aria-hidden": "true" }, icon), h("div", { class: "empty-text" }, text));
}
