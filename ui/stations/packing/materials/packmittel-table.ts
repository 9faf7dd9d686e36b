// The table of the "Packmittel" view: one row per material with what it is, its size and weight,
// and the carrier products it fits. The name opens the editor; the last cell deletes.
import { h } from "../../../core/kit/index.js";
import type { Carton } from "../logic/cartons.js";
import { cartonRowTexts, TOO_BIG_TEXT } from "./packmittel-logic.js";

export interface TableActions {
  edit(carton: Carton): void;
  remove(carton: Carton): void;
}

const COLUMNS = ["Packmittel", "Art", "Innenmaß (mm)", "Leergewicht", "Tragfähigkeit", "Bestand", "Versandfähig mit"] as const;

function nameCell(carton: Carton, actions: TableActions): HTMLElement {
  return h(
    "td",
    { class: "pm-name-cell" },
    h(
      "button",
      { type: "button", class: "pm-name", title: "Bearbeiten", onClick: () => actions.edit(carton) },
      carton.code ? h("span", { class: "pm-code" }, carton.code) : null,
      h("span", { class: "pm-name-text" }, carton.name),
    ),
    carton.isDefault ? h("span", { class: "badge pm-badge-default" }, "Standard") : null,
    carton.active === false ? h("span", { class: "badge pm-badge-inactive" }, "inaktiv") : null,
  );
}

function row(carton: Carton, actions: TableActions): HTMLTableRowElement {
  const texts = cartonRowTexts(carton);
  return h(
    "tr",
    { class: ["pm-row", carton.active === false && "is-inactive"], dataset: { id: carton.id } },
    nameCell(carton, actions),
    h("td", { "data-label": "Art" }, texts.type),
    h("td", { class: "pm-num", "data-label": "Innenmaß (mm)" }, texts.size),
    h("td", { class: "pm-num", "data-label": "Leergewicht" }, texts.tare),
    h("td", { class: "pm-num", "data-label": "Tragfähigkeit" }, texts.maxLoad),
    h("td", { class: "pm-num", "data-label": "Bestand" }, texts.stock),
    h(
      "td",
      { class: "pm-products", "data-label": "Versandfähig mit" },
      texts.products.length > 0
        ? texts.products.map((product) => h("span", { class: "badge pm-badge-product", title: product.tooltip }, product.label))
        : h("span", { class: "badge pm-badge-none" }, TOO_BIG_TEXT),
    ),
    h(
      "td",
      { class: "pm-actions" },
      h(
        "button",
        { type: "button", class: "ghost pm-delete", title: "Löschen", "aria-label": `${carton.name} löschen`, onClick: () => actions.remove(carton) },
        "✕",
      ),
    ),
  );
}

export function cartonTable(cartons: readonly Carton[], actions: TableActions): HTMLTableElement {
  return h(
    "table",
    { class: "pm-table" },
    h(
      "thead",
      null,
      h("tr", null, ...COLUMNS.map((title) => h("th", { scope: "col" }, title)), h("th", { scope: "col", class: "pm-actions", "aria-label": "Aktionen" })),
    ),
    h(
      "tbody",
      null,
      cartons.map((carton) => row(carton, actions)),
    ),
  );
}
