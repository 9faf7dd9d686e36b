// From the loaded orders to the list as drawn: the active filters, the facts and the view model.
// The start view and the next-order step run the same pipeline, so "next" is always the row below.
import { binRoutePreference } from "../../../core/stock/logic/shippable-stock.js";
import type { OrderRecord } from "../logic/order-record.js";
import { firstNonBlank } from "../logic/order-values.js";
import { createQueueFactCache, type ShopMetaMap } from "../logic/queue-fact-builder.js";
import type { QueueFact, StockVerdictLevel } from "../logic/queue-fact.js";
import { orderMatchesActiveFilter } from "../logic/queue-scope.js";
import { QUEUE_DEVICE_KEYS } from "../logic/queue-texts.js";
import { keepLast } from "../logic/queue-memo.js";
import { createQueueViewModel, type QueueViewModel } from "../logic/queue-view-model.js";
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

/** What is worked out once per order list and stock state, not per draw. */
interface ListStage {
  levels: Map<string, StockVerdictLevel>;
  routeBins: Map<string, string | null>;
  partials: number;
}

function listStage(orders: readonly OrderRecord[], stock: QueueStock): ListStage {
  const levels = new Map<string, StockVerdictLevel>();
  const routeBins = new Map<string, string | null>();
  if (stock.enabled) {
    for (const order of orders) {
      const level = stock.levelOf(order.id);
      if (level) levels.set(order.id, level);
      routeBins.set(order.id, stock.routeBinOf(order.id));
    }
  }
  return { levels, routeBins, partials: orders.filter(isPartial).length };
}

/** The loaded orders passing the active filters, and their facts. */
interface BaseStage {
  base: OrderRecord[];
  facts: QueueFact[];
}

/**
 * The pipeline of one list. Each stage keeps its result while its inputs are the same: the order
 * list (a new array on every change), the stock version, the holds and skips (new maps per load),
 * the shop metadata and the filters. A filter, facet or sort change redoes only the view model.
 */
export function createQueuePipeline(): (sources: QueueSources, now: number) => QueuePipeline {
  const keptList = keepLast<ListStage>();
  const keptBase = keepLast<BaseStage>();
  const viewModel = createQueueViewModel();
  return ({ state, shops, holds, stock }, now) => {
    const orders = state.loaded?.orders ?? [];
    const hidePartial = deviceFlag(QUEUE_DEVICE_KEYS.partialHidden);
    const hideNoStock = stock.enabled && deviceFlag(QUEUE_DEVICE_KEYS.hideNoStock);
    const { levels, routeBins, partials } = keptList([orders, stock, stock.version()], () => listStage(orders, stock));
    const scope = JSON.stringify([state.organizations, state.shops]);
    const { base, facts } = keptBase(
      [orders, levels, shops, holds.holds, holds.skips, hidePartial, hideNoStock, scope, state.cartOrderIds, state.article !== null],
      () => {
        const filters = { ...state, hidePartial, hideNoStock, articleFilter: state.article !== null };
        const passing = orders.filter((order) => orderMatchesActiveFilter(order, filters, shops, levels));
        const overlay = { holds: holds.holds, skips: holds.skips, stock: levels };
        return { base: passing, facts: passing.map((order) => factOf(order, shops, overlay)) };
      },
    );
    const model = viewModel({
      facts,
      query: state.query,
      segment: state.segment,
      facets: state.facets,
      sort: effectiveSort(state.sort, stock),
      direction: state.direction,
      bundle: deviceFlag(QUEUE_DEVICE_KEYS.bundle),
      articleFilter: state.article !== null,
      hidePartial,
      hideNoStock,
      loaded: { count: orders.length, partials },
      context: { now, home: HOME_COUNTRY, routeBins, binPreference: binRoutePreference },
    });
    return { base, model, hidePartial, hideNoStock, partialsPresent: partials > 0 };
  };
}
