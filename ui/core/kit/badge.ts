import { h } from "./dom.js";

/** A badge showing the text, or "—" when there is none. */
export function badge(text: string | number | null | undefined, extraClass?: string): HTMLSpanElement {
  const shown = text === null || text === undefined || text === "" ? "—" : String(text);
  return h("span", { class: ["badge", extraClass] }, shown);
}
