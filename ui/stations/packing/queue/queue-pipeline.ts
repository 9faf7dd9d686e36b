// From the loaded orders to the list as drawn: the active filters, the facts and the view model.
// The start view and the next-order step run the same pipeline, so "next" is always the row below.
import { binRoutePreference } from "../../../core/stock/logic/shippable-stock.js";
import type { OrderRecord } from "../logic/order-record.js";
import { firstNonBlank } from "../logic/order-values.js";
import { createQueueFactCache, type ShopMetaMap } from "../logic/queue-fact-builder.js";
import type { QueueFact, StockVerdictLevel } from "../logic/queue-fact.js";
import { orderMatchesActiveFilter } from "../logic/queue-scope.js";
import { QUEUE_DEVICE_KEYS } from "../logic/queue-texts.js";
import { queueViewModel, type QueueViewModel } from "../logic/queue-view-model.js";
import { HOME_COUNTRY } from "../logic/queue-zones.js";
import { DEFAULT_SORT } from "../logic/queue-sort.js";
import type { HoldsState } from "./holds-loader.js";
import type { QueueListState } from "./list-state.js";
import { deviceFlag } from "./queue-controls.js";
import type { QueueStock } from "./queue-stock.js";

// Facts live as long as their order record objects, across mounts of the view.
const factOf = createQueueFactCache();

export interface QueueSources {
  state: QueueListState;
  shops: ShopMetaMap;
  holds: HoldsState;
  stock: QueueStock;
}

export interface QueuePipeline {
  /** Loaded orders passing the active filters. */
  base: OrderRecord[];
  model: QueueViewModel;
  hidePartial: boolean;
  hideNoStock: boolean;
  partialsPresent: boolean;
}

const isPartial = (order: OrderRecord) => firstNonBlank(order.fulfillment_status, order.fulfillmentStatus).toUpperCase() === "PARTIALLY_SHIPPED";

/** The sort in effect: "Lagerort" only with a station warehouse. */
export function effectiveSort(sort: string, stock: QueueStock): string {
  return sort === "bin" && !stock.enabled ? DEFAULT_SORT : sort;
}

/** The facts of every loaded order, held and filtered ones included: what a scanned number is looked up in. */
export function loadedFacts({ state, shops, holds }: QueueSources): QueueFact[] {
  const overlay = { holds: holds.holds, skips: holds.skips, stock: new Map<string, StockVerdictLevel>() };
  return (state.loaded?.orders ?? []).map((order) => factOf(order, shops, overlay));
}

export function runQueuePipeline({ state, shops, holds, stock }: QueueSources, now: number): QueuePipeline {
  const orders = state.loaded?.orders ?? [];
  const hidePartial = deviceFlag(QUEUE_DEVICE_KEYS.partialHidden);
  const hideNoStock = stock.enabled && deviceFlag(QUEUE_DEVICE_KEYS.hideNoStock);
  const levels = new Map<string, StockVerdictLevel>();
  const routeBins = new Map<string, string | null>();
  if (stock.enabled) {
    for (const order of orders) {
      const level = stock.levelOf(order.id);
      if (level) levels.set(order.id, level);
      routeBins.set(order.id, stock.routeBinOf(order.id));
    }
  }
  const filters = { ...state, hidePartial, hideNoStock, articleFilter: state.article !== null };
  const base = orders.filter((order) => orderMatchesActiveFilter(order, filters, shops, levels));
  const overlay = { holds: holds.holds, skips: holds.skips, stock: levels };
  const model = queueViewModel({
    facts: base.map((order) => factOf(order, shops, overlay)),
    query: state.query,
    segment: state.segment,
    facets: state.facets,
    sort: effectiveSort(state.sort, stock),
    direction: state.direction,
    bundle: deviceFlag(QUEUE_DEVICE_KEYS.bundle),
    articleFilter: state.article !== null,
    hidePartial,
    hideNoStock,
    loaded: { count: orders.length, partials: orders.filter(isPartial).length },
    context: { now, home: HOME_COUNTRY, routeBins, binPreference: binRoutePreference },
  });
  return { base, model, hidePartial, hideNoStock, partialsPresent: orders.some(isPartial) };
}
