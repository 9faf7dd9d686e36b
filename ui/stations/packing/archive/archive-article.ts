// The archive's article filter: a scanned or typed code becomes one variant of the catalogue,
// archived ones included (an order shipped today may hold an article taken out of the range since).
import type { Api } from "../../../core/api/api.js";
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
