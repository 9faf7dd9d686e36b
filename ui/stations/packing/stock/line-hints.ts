// The stock hints of the pack view: the bin tags of a line, the stock warning of a selected line
// with the offer to ship only what is here, and the order's banner. A missing figure shows no
// warning at all; only positive evidence of a shortfall warns.
import { h } from "../../../core/kit/index.js";
import { lineStockOf, orderStockVerdict } from "../logic/order-stock-verdict.js";
import type { StockInfo } from "../logic/stock-info.js";
import { binTags, packStockBannerText, reduceButtonTexts, stockWarning } from "../logic/stock-texts.js";

/** "Bin {code}" per bin and "+{n}", or what is known when there is none. */
export function binTagsElement(info: StockInfo): HTMLElement {
  return h(
    "span",
    { class: "bin-tags" },
    binTags(info).map(({ text, title }) => h("span", { class: "badge bin-tag", title: title || undefined }, text)),
  );
}

/**
 * The warning of a selected, scannable line, built with its current want; null when silent.
 * With `onReduce`, stock here below the want offers "nur {here} versenden", which hands the new want.
 */
export function stockWarningElement(want: number, info: StockInfo, onReduce?: (want: number) => void): HTMLElement | null {
  const warning = stockWarning(want, info);
  if (!warning) return null;
  const line = h("div", { class: "stock-warning", dataset: { tone: warning.tone } }, h("span", null, warning.text));
  if (warning.reduceTo !== null && onReduce && typeof info.onHand === "number") {
    const { text, title } = reduceButtonTexts(info.onHand);
    const reduceTo = warning.reduceTo;
    line.append(h("button", { type: "button", class: "ghost stock-reduce", title, onclick: () => onReduce(reduceTo) }, text));
  }
  return line;
}

/** The order's banner over its lines with a want (set headers left out by the caller); null when hidden. */
export function packStockBanner(lines: ReadonlyArray<{ want: number; info: StockInfo }>): HTMLElement | null {
  const verdict = orderStockVerdict(lines.map(({ want, info }) => lineStockOf(want, info)));
  const text = packStockBannerText(verdict.level, verdict.otherWarehouses);
  return text ? h("div", { class: "pack-stock-banner", role: "status", dataset: { level: verdict.level } }, text) : null;
}
