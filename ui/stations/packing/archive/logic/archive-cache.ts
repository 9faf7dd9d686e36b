// The archive's default view (page 1, no filter) kept for the whole run, so coming back from an
// order draws at once. The realtime stream keeps it current: one changed order is read again and
// replaced or taken out; anything the cache cannot place itself (an order new to the page, a
// lost connection, an event without id) only marks it stale for the next full reconcile, which
// keeps order and paging right.
import type { Release } from "../../../../core/kit/logic/release.js";
import { toOrderRecord, type OrderRecord } from "../../logic/order-record.js";
import { isOrderShippedTodayForArchive } from "../../logic/ship-state.js";
import type { ArchivePagination } from "./archive-pages.js";
import type { StatTile } from "./archive-stats.js";

export interface ArchiveSnapshot {
  tenantId: string;
  /** The orders of the drawn page. */
  orders: OrderRecord[];
  stats: StatTile[];
  pagination: ArchivePagination;
  loaded: boolean;
  stale: boolean;
}

export interface ArchiveCacheDeps {
  /** One order through the batched loader; null when the server has none. */
  loadOrder(id: string): Promise<unknown>;
  now(): number;
}

/** What a change did: told the listeners (with the id of a removed order), marked stale, or nothing. */
export type ChangeOutcome = { kind: "replaced" } | { kind: "removed"; id: string } | { kind: "stale" } | { kind: "none" };

export interface ArchiveCache {
  /** The snapshot of `tenantId`; one of another tenant is discarded. */
  snapshotFor(tenantId: string): ArchiveSnapshot | null;
  store(snapshot: Omit<ArchiveSnapshot, "loaded" | "stale">): void;
  markStale(): void;
  /** An "order_changed" event; null for one without id. */
  orderChanged(id: string | null): Promise<ChangeOutcome>;
  /** Called after every change the cache made or noticed; `removedId` when an order left. */
  subscribe(listener: (removedId: string | null) => void): Release;
  clear(): void;
}

export function createArchiveCache(deps: ArchiveCacheDeps): ArchiveCache {
  let snapshot: ArchiveSnapshot | null = null;
  const listeners = new Set<(removedId: string | null) => void>();
  const notify = (removedId: string | null = null) => [...listeners].forEach((listener) => listener(removedId));

  function markStale(): void {
    if (!snapshot) return;
    snapshot.stale = true;
    notify();
  }

  async function orderChanged(id: string | null): Promise<ChangeOutcome> {
    const before = snapshot;
    if (!before?.loaded) return { kind: "none" };
    if (id === null) {
      markStale();
      return { kind: "stale" };
    }
    let fresh: OrderRecord | null;
    try {
      fresh = toOrderRecord(await deps.loadOrder(id));
    } catch {
      before.stale = true;
      return { kind: "stale" };
    }
    // A reload stored a newer page meanwhile: it already knows this order's state.
    if (snapshot !== before) return { kind: "none" };
    const visible = fresh !== null && isOrderShippedTodayForArchive(fresh, deps.now());
    const at = before.orders.findIndex((order) => order.id === id);
    if (visible && at >= 0) {
      before.orders = before.orders.map((order, i) => (i === at ? fresh! : order));
      notify();
      return { kind: "replaced" };
    }
    if (visible) {
      before.stale = true;
      return { kind: "stale" };
    }
    if (at >= 0) {
      before.orders = before.orders.filter((order) => order.id !== id);
      notify(id);
      return { kind: "removed", id };
    }
    return { kind: "none" };
  }

  return {
    snapshotFor(tenantId) {
      if (snapshot && snapshot.tenantId !== tenantId) snapshot = null;
      return snapshot;
    },
    store(next) {
      snapshot = { ...next, orders: [...next.orders], loaded: true, stale: false };
    },
    markStale,
    orderChanged,
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    clear() {
      snapshot = null;
    },
  };
}
