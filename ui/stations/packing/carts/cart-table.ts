// The small tables of the cart cards and the cart view.
import { h } from "../../../core/kit/index.js";

export type Cell = HTMLElement | string;

export function cartTable(className: string, headings: readonly string[], rows: readonly Cell[][]): HTMLTableElement {
  return h(
    "table",
    { class: ["cart-table", className] },
    h("thead", null, h("tr", null, ...headings.map((heading) => h("th", null, heading)))),
    h("tbody", null, ...rows.map((cells) => h("tr", null, ...cells.map((cell) => h("td", null, cell))))),
  );
}
