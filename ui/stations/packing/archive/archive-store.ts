// The archive's state for the whole application run: the view state kept across visits to an
// order, the default-view cache, and the one realtime subscription that keeps the cache current
// while the station works elsewhere. A tenant change or logout starts both afresh.
import { entityIdOf, sse, watchMissedEvents, type StatusSource } from "../../../core/events/index.js";
import type { WmsEventMap } from "../../../core/events/event-types.js";
import type { Release } from "../../../core/kit/logic/release.js";
import { orderLoader } from "../../../core/net/order-loader.js";
import { onTenantReset } from "../../../core/session/tenant-reset.js";
import { createArchiveCache, type ArchiveCache } from "./logic/archive-cache.js";
import { freshArchiveViewState, type ArchiveViewState } from "./logic/archive-view-state.js";

export interface ArchiveEvents extends StatusSource {
  on<K extends keyof WmsEventMap & string>(name: K, handler: (payload: WmsEventMap[K]) => void): Release;
}

let viewState = freshArchiveViewState();

export function archiveViewState(): ArchiveViewState {
  return viewState;
}

export const archiveCache: ArchiveCache = createArchiveCache({ loadOrder: (id) => orderLoader.load(id), now: Date.now });

onTenantReset(() => {
  viewState = freshArchiveViewState();
  archiveCache.clear();
});

/** Subscribes `cache` to the stream; the subscription is never ended (it outlives every view). */
export function followOrderEvents(events: ArchiveEvents, cache: ArchiveCache): void {
  events.on("order_changed", (event) => void cache.orderChanged(entityIdOf(event)));
  watchMissedEvents(events, () => cache.markStale());
}

let following = false;

/** The application's subscription, made on the archive's first showing. */
export function followOrderEventsOnce(): void {
  if (following) return;
  following = true;
  followOrderEvents(sse, archiveCache);
}
