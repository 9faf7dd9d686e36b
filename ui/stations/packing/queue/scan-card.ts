// The scan card of the start view ("Auftrag oder Artikel scannen") and the article bar that shows
// an active article filter. The input is a central scan field: the station's scanner delivers
// bursts and Enter from it as scans, which the view resolves like any other scan.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { ArticleFilter } from "./list-state.js";

const SCAN_PLACEHOLDER = "Auftragsnummer scannen/eingeben … oder EAN/SKU";

export interface ScanCard {
  readonly element: HTMLElement;
  readonly input: HTMLInputElement;
}

export function scanCard(life: Lifetime, onSubmit: (code: string) => void): ScanCard {
  const input = h("input", {
    type: "text",
    class: "scan-input",
    placeholder: SCAN_PLACEHOLDER,
    title: SCAN_PLACEHOLDER,
    "aria-label": "Auftragsnummer, EAN oder SKU",
    autocomplete: "off",
    "data-scan": "1",
    "data-scan-central": "1",
  });
  const submit = () => {
    const code = input.value.trim();
    input.value = "";
    if (code) onSubmit(code);
  };
  const element = h(
    "section",
    { class: "queue-card scan-card" },
    h("h3", null, "Auftrag oder Artikel scannen"),
    h("div", { class: "scan-row" }, input, h("button", { type: "button", class: "primary scan-submit", lifetime: life, onclick: submit }, "Suchen")),
  );
  return { element, input };
}

/** "🔍 Artikel", the article, its SKU and "✕ Filter löschen". */
export function articleBar(article: ArticleFilter, onClear: () => void): HTMLElement {
  return h(
    "div",
    { class: "article-bar", role: "status" },
    h("span", { class: "article-bar-tag" }, "🔍 Artikel"),
    h("span", { class: "article-bar-label" }, article.label),
    article.sku ? h("span", { class: "article-bar-sku" }, `SKU ${article.sku}`) : null,
    h("button", { type: "button", class: "ghost article-bar-clear", onclick: onClear }, "✕ Filter löschen"),
  );
}
