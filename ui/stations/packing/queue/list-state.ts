// The state of the pack queue that outlives one mount of the start view: filters, sort, scroll
// position and the loaded orders are still there when the packer comes back from an order. One
// state exists per application run; a tenant change or logout starts it afresh.
import { onTenantReset } from "../../../core/session/tenant-reset.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import type { OrderRecord } from "../logic/order-record.js";
import { storedSortId } from "../logic/queue-sort.js";
import { QUEUE_DEVICE_KEYS } from "../logic/queue-texts.js";

/** The article the list is narrowed to (set by an article scan). */
export interface ArticleFilter {
  code: string;
  variantId: string;
  sku: string;
  label: string;
}

/** The open orders as last loaded, with what they were loaded for. */
export interface LoadedOrders {
  orders: OrderRecord[];
  /** The filter signature the list was loaded with. */
  signature: string;
  watermark: string | null;
  /** Events may have been lost since: the next showing refreshes (by delta where possible). */
  stale: boolean;
}

export interface QueueListState {
  query: string;
  segment: string;
  facets: Record<string, string[]>;
  sort: string;
  direction: "asc" | "desc";
  panelOpen: boolean;
  scrollTop: number;
  organizations: string[];
  shops: string[];
  article: ArticleFilter | null;
  /** Order ids of the cart chosen in the cart band, or null. */
  cartOrderIds: ReadonlySet<string> | null;
  loaded: LoadedOrders | null;
  /** Set when an order was opened from the list, so that coming back keeps the scroll position. */
  returning: boolean;
  /** The order opened last; the next-order step continues after it. */
  lastOpenedId: string | null;
  /** Its record as it was listed: its FIFO place still counts once it has left the list. */
  lastOpenedOrder: OrderRecord | null;
  /** Shopify channel filter values once seen ("channel:{key}" → label); they stay selectable. */
  channelOptions: Map<string, string>;
}

function freshState(): QueueListState {
  return {
    query: "",
    segment: "all",
    facets: {},
    sort: storedSortId(deviceStore.get(QUEUE_DEVICE_KEYS.sort)),
    direction: "asc",
    panelOpen: false,
    scrollTop: 0,
    organizations: [],
    shops: [],
    article: null,
    cartOrderIds: null,
    loaded: null,
    returning: false,
    lastOpenedId: null,
    lastOpenedOrder: null,
    channelOptions: new Map(),
  };
}

let current: QueueListState | null = null;

/** The queue state of this application run, created on first use. */
export function queueListState(): QueueListState {
  current ??= freshState();
  return current;
}

/** Forgets the state; the next use starts with the defaults and the stored sort. */
export function resetQueueListState(): void {
  current = null;
}

onTenantReset(resetQueueListState);

/** What the loaded list depends on: the article filter and the (sorted) shop and organisation filters. */
export function filterSignature(state: Pick<QueueListState, "article" | "shops" | "organizations">): string {
  return JSON.stringify([state.article?.variantId ?? "", state.article?.sku ?? "", [...state.shops].sort(), [...state.organizations].sort()]);
}
