// The archive's article filter: a scanned or typed code (700 ms after the last key, Enter at once)
// becomes one variant of the catalogue, archived ones included (an order shipped today may hold an
// article taken out of the range since). The bar above the table names the article and its hits.
import type { Api } from "../../../core/api/api.js";
import { clear, errorToast, h, toast } from "../../../core/kit/index.js";
import type { Lifetime, Release } from "../../../core/kit/lifetime.js";
import { onStationScan } from "../../../core/scanner/scan-events.js";
import { pickVariantMatch } from "../../../core/variants/logic/variant-match.js";
import type { VariantRecord } from "../../../core/variants/logic/variant-record.js";
import { ambiguousArticleMessage } from "../logic/queue-scan.js";
import { trimmedText } from "../logic/order-values.js";
import type { ArchiveArticle } from "./logic/archive-view-state.js";

export type ArticleLookup = { kind: "found"; article: ArchiveArticle } | { kind: "not-found"; message: string };

export async function lookUpArchiveArticle(api: Api, code: string, signal?: AbortSignal): Promise<ArticleLookup> {
  const answer = (await api.variants({ search: code, perPage: "5", operational: "false" }, { signal })) as { data?: { items?: unknown } } | null;
  const items = (Array.isArray(answer?.data?.items) ? answer.data.items : []).filter(
    (item): item is VariantRecord => typeof item === "object" && item !== null && typeof (item as VariantRecord).id === "string",
  );
  const match = pickVariantMatch(items, code);
  if (!match) {
    return { kind: "not-found", message: items.length > 0 ? ambiguousArticleMessage(code, items.length) : `Kein Artikel zu „${code}“ gefunden.` };
  }
  const sku = trimmedText(match.sku);
  return { kind: "found", article: { code, variantId: match.id, sku, label: trimmedText(match.product_title) || sku || code } };
}

export const ARTICLE_DEBOUNCE_MS = 700;

export interface ArticleFilter {
  /** The field and the bar, for the sticky filter row. */
  readonly elements: readonly HTMLElement[];
  /** Shows the bar of the applied article with the number of orders found, or hides it. */
  showHits(article: ArchiveArticle | null, hits: number): void;
}

/** `onChange` gets the article that applies from now on, or null when the filter was cleared. */
export function articleFilter(
  life: Lifetime,
  options: { api: Api; initial: ArchiveArticle | null; onChange(article: ArchiveArticle | null): void },
): ArticleFilter {
  let applied = options.initial;
  let seq = 0;
  let timer: Release | null = null;
  const field = h("input", {
    type: "text",
    class: "archive-article-input",
    placeholder: "QN-Artikelname, Barcode oder SKU …",
    "aria-label": "Artikelfilter",
    autocomplete: "off",
  });
  field.value = applied?.code ?? "";
  const bar = h("div", { class: "archive-article-bar article-bar", role: "status", hidden: true });

  function apply(article: ArchiveArticle | null): void {
    seq += 1;
    // A code typed into the field stays as typed; a scan or the clearing writes the field.
    if (article === null) field.value = "";
    else if (document.activeElement !== field) field.value = article.code;
    applied = article;
    options.onChange(article);
  }

  async function resolve(code: string): Promise<void> {
    const trimmed = code.trim();
    const mine = ++seq;
    if (trimmed === "") {
      if (applied) apply(null);
      return;
    }
    try {
      const found = await lookUpArchiveArticle(options.api, trimmed, life.signal);
      if (life.released || mine !== seq) return;
      if (found.kind === "found") apply(found.article);
      else toast(found.message, { type: "warn" });
    } catch (error) {
      if (!life.released && mine === seq) errorToast(error, "Artikelsuche");
    }
  }

  field.addEventListener(
    "input",
    () => {
      timer?.();
      timer = life.setTimeout(() => void resolve(field.value), ARTICLE_DEBOUNCE_MS);
    },
    { signal: life.signal },
  );
  field.addEventListener(
    "keydown",
    (event) => {
      if (event.key !== "Enter") return;
      event.preventDefault();
      timer?.();
      void resolve(field.value);
    },
    { signal: life.signal },
  );
  life.add(onStationScan((code) => void resolve(code)));

  return {
    elements: [field, bar],
    showHits(article, hits) {
      bar.hidden = article === null;
      if (!article) return;
      clear(bar).append(
        h("span", { class: "article-bar-tag" }, "🔍 Artikel"),
        h("span", { class: "article-bar-label" }, article.label),
        h("span", { class: "archive-article-hits" }, `${hits} Treffer`),
        h("button", { type: "button", class: "ghost article-bar-clear", lifetime: life, onclick: () => apply(null) }, "✕ Filter löschen"),
      );
    },
  };
}
