// What a code scanned in the start view stands for: a loaded order (no request), an order the
// server's search finds, or an article that narrows the list. Nothing is guessed among several hits.
import type { Api } from "../../../core/api/api.js";
import { pickVariantMatch } from "../../../core/variants/logic/variant-match.js";
import type { VariantRecord } from "../../../core/variants/logic/variant-record.js";
import { trimmedText } from "../logic/order-values.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { QueueFact } from "../logic/queue-fact.js";
import { findByOrderNumber, pickOrderSearchHit } from "../logic/queue-scan.js";
import type { ArticleFilter } from "./list-state.js";

export type ScanResult =
  | { kind: "loaded"; fact: QueueFact }
  | { kind: "order"; order: OrderRecord }
  | { kind: "article"; article: ArticleFilter }
  | { kind: "ambiguous-article"; hits: number }
  | { kind: "none"; severalOrders: boolean };

/** Thrown when the order search fails: the scan stops there. */
export class OrderSearchError extends Error {
  constructor(readonly cause: unknown) {
    super(cause instanceof Error ? cause.message : String(cause));
  }
}

function listOf(answer: unknown, field: string): unknown[] {
  const value = (answer as { data?: Record<string, unknown> } | null)?.data?.[field];
  return Array.isArray(value) ? value : [];
}

/** The article filter of a scanned code: the one variant whose barcode or SKU is the code among the first five hits. */
export async function lookUpArticle(api: Api, code: string, signal?: AbortSignal): Promise<ScanResult> {
  const items = listOf(await api.variants({ search: code, perPage: "5" }, { signal }), "items").filter(
    (item): item is VariantRecord => typeof item === "object" && item !== null && typeof (item as VariantRecord).id === "string",
  );
  const match = pickVariantMatch(items, code);
  if (match) {
    const sku = trimmedText(match.sku);
    return { kind: "article", article: { code, variantId: match.id, sku, label: trimmedText(match.product_title) || sku || code } };
  }
  return items.length > 1 ? { kind: "ambiguous-article", hits: items.length } : { kind: "none", severalOrders: false };
}

/** Resolves a scanned code in the order the start view tries: loaded number, server search, article. */
export async function resolveScan(api: Api, facts: readonly QueueFact[], code: string, signal?: AbortSignal): Promise<ScanResult> {
  const loaded = findByOrderNumber(facts, code);
  if (loaded) return { kind: "loaded", fact: loaded };
  let rows: unknown[];
  try {
    rows = listOf(await api.orders({ search: code, perPage: "10" }, { signal }), "orders");
  } catch (error) {
    throw new OrderSearchError(error);
  }
  const hit = pickOrderSearchHit(rows, code);
  if (hit.kind === "order") return { kind: "order", order: hit.order };
  const article = await lookUpArticle(api, code, signal);
  return article.kind === "none" ? { kind: "none", severalOrders: hit.kind === "several" } : article;
}
