// One row of the checklist: check box, number, picture, title with its badges, the SKU and EAN
// lines, the bin and stock hints, the count and the counting buttons. A count or a choice changes
// the row in place (a tick then lays out and paints a few boxes, not a new row); another article
// on the line builds a new row, into which the picture, EAN and bin slots move.
import { h } from "../../../core/kit/index.js";
import { setText } from "../queue/in-place.js";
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

/** Whether a row drawn for `drawn` shows `next` after an update, or must be built anew. */
export function rowFitsLine(drawn: PackLine, next: PackLine): boolean {
  return (
    drawn.li === next.li &&
    drawn.shipped === next.shipped &&
    drawn.isSetParent === next.isSetParent &&
    drawn._setComponentOf === next._setComponentOf &&
    drawn._scannable === next._scannable &&
    drawn._componentProductId === next._componentProductId
  );
}

export interface LineRow {
  readonly element: HTMLElement;
  /** Shows the counts, the choice and the stock hint of `line` (one that `rowFitsLine` accepts). */
  update(line: PackLine, setDone: boolean): void;
}

export function lineRow(line: PackLine, index: number, aids: LineAids, ctx: RowContext, setDone = false): LineRow {
  const locked = ctx.readOnly;
  const button = (action: CountAction, text: string, label: string) =>
    h(
      "button",
      {
        type: "button",
        class: ["ghost", "pack-count", `pack-count-${action}`],
        "aria-label": label,
        onclick: () => ctx.actions.count(index, action),
      },
      text,
    );
  const buttons = line.isSetParent
    ? null
    : { minus: button("minus", "−", "Eins weniger"), plus: button("plus", "+1", "Eins mehr"), all: button("all", "✓ alle", "Alle gepackt") };
  const checkbox = countControls(line).checkbox
    ? h("input", {
        type: "checkbox",
        disabled: locked,
        "aria-label": SELECT_TITLE,
        onchange: (event: Event) => ctx.actions.select(index, (event.target as HTMLInputElement).checked),
      })
    : null;
  const check = checkbox ? h("label", { class: "pack-line-check", title: SELECT_TITLE }, checkbox) : h("span", { class: "pack-line-check" });
  const quantity = h("span", { class: "pack-line-qty" });
  const warningSlot = h("div", { class: "pack-line-warning" });
  const element = h(
    "div",
    { class: "pack-line", role: "listitem", dataset: { index } },
    check,
    h("span", { class: "pack-line-no" }, ctx.number ?? "↳"),
    aids.image,
    h(
      "div",
      { class: "pack-line-text" },
      h(
        "div",
        { class: "pack-line-title" },
        h("span", { class: "pack-line-name" }, productDisplayTitle(line.li)),
        ...lineBadges(line).map((text) => h("span", { class: ["badge", "pack-line-badge"] }, text)),
      ),
      h("div", { class: "pack-line-codes" }, h("span", { class: "pack-line-sku" }, skuText(line, ctx.kaufland)), aids.ean),
      aids.bins,
      warningSlot,
    ),
    quantity,
    buttons ? h("div", { class: "pack-line-actions" }, buttons.minus, buttons.plus, buttons.all) : h("span", { class: "pack-line-actions" }),
  );
  /** What the stock hint was drawn for; it is drawn again only when one of them changes. */
  let warningFor: { want: number; selected: boolean; stock: StockInfo | null } | null = null;

  function update(next: PackLine, done: boolean): void {
    const controls = countControls(next);
    element.classList.toggle("is-set-header", Boolean(next.isSetParent));
    element.classList.toggle("is-component", next._setComponentOf !== undefined);
    element.classList.toggle("is-off", !next.isSetParent && !next.selected);
    element.classList.toggle("is-done", done || (!next.isSetParent && next.selected && next.want > 0 && isLineComplete(next)));
    if (checkbox && checkbox.checked !== next.selected) checkbox.checked = next.selected;
    setText(quantity, quantityText(next));
    if (buttons) {
      for (const action of ["minus", "plus", "all"] as const) {
        const disabled = locked || !controls[action];
        if (buttons[action].disabled !== disabled) buttons[action].disabled = disabled;
      }
    }
    const warningNow = { want: next.want, selected: next.selected, stock: aids.stock };
    if (warningFor && warningFor.want === warningNow.want && warningFor.selected === warningNow.selected && warningFor.stock === warningNow.stock) return;
    warningFor = warningNow;
    const warning =
      !locked && next.selected && controls.checkbox && aids.stock
        ? stockWarningElement(next.want, aids.stock, (want) => ctx.actions.reduce(index, want))
        : null;
    warningSlot.replaceChildren(...(warning ? [warning] : []));
  }

  update(line, setDone);
  return { element, update };
}
