// The loaded open orders as one list: their FIFO order, server deltas folded in by id, the shop ids
// of a scoped query, and which order comes next after a shipment or a skip.
import { laterTimestamp } from "./queue-time.js";
import { toOrderRecord, type OrderRecord } from "./order-record.js";
import { parseDateValue } from "./order-values.js";

/** `created_at` in ms; 0 when unparsable. */
export function createdAtMs(order: OrderRecord): number {
  return parseDateValue(order.created_at)?.getTime() ?? 0;
}

/** The FIFO key: oldest first, ties by id in plain code-unit order. The next-order step uses it too. */
export function compareFifo(a: { id: string; createdAt: number }, b: { id: string; createdAt: number }): number {
  return a.createdAt - b.createdAt || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
}

export function sortByFifo(orders: readonly OrderRecord[]): OrderRecord[] {
  return orders
    .map((order) => ({ order, id: order.id, createdAt: createdAtMs(order) }))
    .sort(compareFifo)
    .map((entry) => entry.order);
}

/** Comma-separated ids in chunks of at most `limit` characters; an id is appended while the chunk stays within it. */
export function chunkCsv(ids: readonly string[], limit = 500): string[] {
  const chunks: string[] = [];
  let current = "";
  for (const id of ids) {
    if (current !== "" && current.length + 1 + id.length > limit) {
      chunks.push(current);
      current = "";
    }
    current = current === "" ? id : `${current},${id}`;
  }
  if (current !== "") chunks.push(current);
  return chunks;
}

export interface DeltaResult {
  orders: OrderRecord[];
  watermark: string | null;
  /** Ids whose stock level and route bin must be resolved anew. */
  touched: Set<string>;
}

/**
 * Folds the rows of a delta query (all orders changed since the watermark, in any status) into the
 * loaded list: a row that belongs in the queue replaces the cached one or is appended, any other
 * row removes the cached one. Every row advances the watermark, compared as instants.
 */
export function applyOrderDeltas(
  cached: readonly OrderRecord[],
  rows: readonly unknown[],
  belongs: (order: OrderRecord) => boolean,
  watermark: string | null,
): DeltaResult {
  const byId = new Map(cached.map((order) => [order.id, order]));
  const touched = new Set<string>();
  let mark = watermark;
  for (const row of rows) {
    const order = toOrderRecord(row);
    if (!order) continue;
    mark = laterTimestamp(mark, order.updated_at);
    touched.add(order.id);
    if (belongs(order)) byId.set(order.id, order);
    else byId.delete(order.id);
  }
  return { orders: sortByFifo([...byId.values()]), watermark: mark, touched };
}

/** The largest `updated_at` of all rows of a full load, kept or not. */
export function watermarkOf(rows: readonly unknown[]): string | null {
  return rows.reduce<string | null>((mark, row) => laterTimestamp(mark, toOrderRecord(row)?.updated_at), null);
}

interface FifoRef {
  id: string;
  createdAt: number;
}

/**
 * The order to open next: the entry after the last opened one in the list as drawn; the first entry
 * when none was open; none at the end. When the last opened order is no longer in the drawn list,
 * the first candidate after it in FIFO order.
 */
export function nextOrderId(drawnIds: readonly string[], last: FifoRef | null, fifoCandidates: readonly FifoRef[]): string | null {
  if (last === null) return drawnIds[0] ?? null;
  const at = drawnIds.indexOf(last.id);
  if (at >= 0) return drawnIds[at + 1] ?? null;
  return fifoCandidates.find((candidate) => compareFifo(candidate, last) > 0)?.id ?? null;
}
