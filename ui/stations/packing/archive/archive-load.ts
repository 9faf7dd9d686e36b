// One full load of the archive: every page of today's changed orders with the view's filters,
// then the visible ones, newest shipment first.
import type { Api } from "../../../core/api/api.js";
import type { OrderRecord } from "../logic/order-record.js";
import { archiveOrders } from "./logic/archive-orders.js";
import { ARCHIVE_REQUEST_SIZE, archiveQuery, type ArchiveViewState } from "./logic/archive-view-state.js";

function rowsOf(answer: unknown): unknown[] {
  const orders = (answer as { data?: { orders?: unknown } } | null)?.data?.orders;
  return Array.isArray(orders) ? orders : [];
}

/** No page limit: a day with thousands of shipments is still listed whole. */
export async function loadArchiveOrders(api: Api, state: ArchiveViewState, now: number, signal?: AbortSignal): Promise<OrderRecord[]> {
  const rows: unknown[] = [];
  for (let page = 1; ; page += 1) {
    const pageRows = rowsOf(await api.orders(archiveQuery(state, page, now), { signal }));
    rows.push(...pageRows);
    if (pageRows.length < ARCHIVE_REQUEST_SIZE) return archiveOrders(rows, now);
  }
}
