// The scan card of the start view: a scanned code is an order number (loaded, else asked of the
// server) or an article; the lookups here decide which, without guessing among several hits.
import type { QueueFact } from "./queue-fact.js";
import { toOrderRecord, type OrderRecord } from "./order-record.js";
import { trimmedText } from "./order-values.js";

/** The loaded order whose number is the scanned code, case-insensitive; opened without asking the server. */
export function findByOrderNumber<T extends Pick<QueueFact, "number">>(facts: readonly T[], code: string): T | null {
  const wanted = code.trim().toLowerCase();
  return wanted === "" ? null : (facts.find((fact) => fact.number.trim().toLowerCase() === wanted) ?? null);
}

export type OrderSearchHit = { kind: "order"; order: OrderRecord } | { kind: "several" } | { kind: "none" };

/**
 * The order a server search for the code found: the row whose number is the code (any case), else
 * the only row; several rows without an exact number are reported, not guessed.
 */
export function pickOrderSearchHit(rows: readonly unknown[], code: string): OrderSearchHit {
  const orders = rows.map(toOrderRecord).filter((order): order is OrderRecord => order !== null);
  const wanted = code.trim().toLowerCase();
  const exact = orders.find((order) => trimmedText(order.order_number).toLowerCase() === wanted);
  if (exact) return { kind: "order", order: exact };
  if (orders.length === 1) return { kind: "order", order: orders[0] };
  return orders.length > 1 ? { kind: "several" } : { kind: "none" };
}

export function ambiguousArticleMessage(code: string, hits: number): string {
  return `Kein eindeutiger Artikel zu „${code}“ (${hits} Treffer) — bitte genauer scannen.`;
}

/** The message when neither an order nor an article was found. */
export function scanNotFoundMessage(code: string, severalOrders: boolean): string {
  return severalOrders ? "Mehrere Aufträge passen — Nummer präzisieren." : `Weder Auftrag noch Artikel zu „${code}“ gefunden.`;
}
