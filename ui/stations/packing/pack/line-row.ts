// One row of the checklist: check box, number, picture, title with its badges, the SKU and EAN
// lines, the bin and stock hints, the count and the counting buttons. The row is rebuilt when its
// line changes; the picture, EAN and bin slots fill themselves and are handed in again.
import { h } from "../../../core/kit/index.js";
import { stockWarningElement } from "../stock/index.js";
import { lineBadges, quantityText } from "../logic/checklist-texts.js";
import { lineSkuInfo } from "../logic/line-codes.js";
import { countControls, type CountAction } from "../logic/manual-count.js";
import { isLineComplete, type PackLine } from "../logic/pack-lines.js";
import { productDisplayTitle } from "../logic/product-title.js";
import type { StockInfo } from "../logic/stock-info.js";

/** The parts of a row that load after it is drawn, kept per line for the open order. */
export interface LineAids {
  image: HTMLElement;
  ean: HTMLElement;
  bins: HTMLElement;
  stock: StockInfo | null;
}

export interface RowActions {
  count(index: number, action: CountAction): void;
  select(index: number, selected: boolean): void;
  /** "nur {here} versenden": ship the reduced want with this label. */
  reduce(index: number, want: number): void;
}

export interface RowContext {
  readOnly: boolean;
  kaufland: boolean;
  /** "1", "2" … for order lines and set headers; null for components. */
  number: string | null;
  actions: RowActions;
}

export const SELECT_TITLE = "Mit diesem Label versenden";

function skuText(line: PackLine, kaufland: boolean): string {
  const { sku, kauflandSku } = lineSkuInfo(line.li, kaufland);
  if (!kaufland) return sku ? `SKU ${sku}` : "ohne SKU";
  const offer = kauflandSku ? `Kaufland-SKU ${kauflandSku}` : "Kaufland-SKU fehlt";
  return sku ? `${offer} · Interne SKU ${sku}` : offer;
}

function rowClasses(line: PackLine): string[] {
  const classes = ["pack-line"];
  if (line.isSetParent) classes.push("is-set-header");
  if (line._setComponentOf !== undefined) classes.push("is-component");
  if (!line.isSetParent && !line.selected) classes.push("is-off");
  if (!line.isSetParent && line.selected && line.want > 0 && isLineComplete(line)) classes.push("is-done");
  return classes;
}

export function lineRow(line: PackLine, index: number, aids: LineAids, ctx: RowContext, setDone = false): HTMLElement {
  const controls = countControls(line);
  const locked = ctx.readOnly;
  const button = (action: CountAction, text: string, label: string) =>
    h(
      "button",
      {
        type: "button",
        class: ["ghost", "pack-count", `pack-count-${action}`],
        "aria-label": label,
        disabled: locked || !controls[action],
        onclick: () => ctx.actions.count(index, action),
      },
      text,
    );
  const check = controls.checkbox
    ? h(
        "label",
        { class: "pack-line-check", title: SELECT_TITLE },
        h("input", {
          type: "checkbox",
          checked: line.selected,
          disabled: locked,
          "aria-label": SELECT_TITLE,
          onchange: (event: Event) => ctx.actions.select(index, (event.target as HTMLInputElement).checked),
        }),
      )
    : h("span", { class: "pack-line-check" });
  const title = productDisplayTitle(line.li);
  const warning =
    !locked && line.selected && controls.checkbox && aids.stock ? stockWarningElement(line.want, aids.stock, (want) => ctx.actions.reduce(index, want)) : null;
  const row = h(
    "div",
    { class: rowClasses(line), role: "listitem", dataset: { index } },
    check,
    h("span", { class: "pack-line-no" }, ctx.number ?? "↳"),
    aids.image,
    h(
      "div",
      { class: "pack-line-text" },
      h(
        "div",
        { class: "pack-line-title" },
        h("span", { class: "pack-line-name" }, title),
        ...lineBadges(line).map((text) => h("span", { class: ["badge", "pack-line-badge"] }, text)),
      ),
      h("div", { class: "pack-line-codes" }, h("span", { class: "pack-line-sku" }, skuText(line, ctx.kaufland)), aids.ean),
      aids.bins,
      warning,
    ),
    h("span", { class: "pack-line-qty" }, quantityText(line)),
    line.isSetParent
      ? h("span", { class: "pack-line-actions" })
      : h(
          "div",
          { class: "pack-line-actions" },
          button("minus", "−", "Eins weniger"),
          button("plus", "+1", "Eins mehr"),
          button("all", "✓ alle", "Alle gepackt"),
        ),
  );
  if (setDone) row.classList.add("is-done");
  return row;
}
