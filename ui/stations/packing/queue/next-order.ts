// The order to pack after a shipment or a skip: the row below the last opened one in the list as
// the packer sees it (same filters, search, facets, quick filter and sort). When that order left
// the list, its place in the FIFO order still decides.
import { api as defaultApi, type Api } from "../../../core/api/api.js";
import { errorToast, toast } from "../../../core/kit/index.js";
import { createLifetime } from "../../../core/kit/lifetime.js";
import { orderLoader } from "../../../core/net/order-loader.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { whOrg } from "../../../core/warehouses/warehouse-record.js";
import type { OrderRecord } from "../logic/order-record.js";
import { createdAtMs, nextOrderId, sortByFifo } from "../logic/queue-orders.js";
import { shippedSession } from "../logic/shipped-session.js";
import { createHoldsLoader } from "./holds-loader.js";
import { queueListState } from "./list-state.js";
import { ensureOpenOrders, type OpenOrdersDeps } from "./open-orders.js";
import { createQueuePipeline, type QueueSources } from "./queue-pipeline.js";
import { queueStockFor, type QueueStock } from "./queue-stock.js";
import { shopMetaFor } from "./shop-scope.js";
import { advanceToNextFach, inCartContext } from "../carts/index.js";

export const END_OF_LIST_TOAST = "Ende der Liste erreicht — zurück zur Übersicht (frühere/übersprungene Aufträge dort).";
export const ALL_PACKED_TOAST = "Keine weiteren offenen Aufträge — alles gepackt. 🎉";

/** The id of the next order, or null at the end of the list. */
export async function nextOpenOrderId(deps: OpenOrdersDeps, sources: QueueSources, now: number): Promise<string | null> {
  const { state } = sources;
  const last = state.lastOpenedId;
  const lastOrder = last === null ? undefined : (state.loaded?.orders.find((order) => order.id === last) ?? state.lastOpenedOrder ?? undefined);
  await ensureOpenOrders(deps, state);
  const runPipeline = createQueuePipeline();
  const candidates = runPipeline(sources, now).base.filter((order) => !sources.holds.holds.has(order.id));
  const fifo = candidates.map((order) => ({ id: order.id, createdAt: createdAtMs(order) }));
  const lastRef = last === null ? null : { id: last, createdAt: lastOrder ? createdAtMs(lastOrder) : 0 };
  // The last opened order keeps its place in the pool even when it was just shipped.
  const loaded = state.loaded;
  const rejoin = lastOrder && loaded && !loaded.orders.some((order) => order.id === last);
  if (rejoin) loaded.orders = sortByFifo([...loaded.orders, lastOrder]);
  try {
    const drawn = runPipeline(sources, now).model.visible.map((fact) => fact.id);
    return nextOrderId(drawn, lastRef, fifo);
  } finally {
    if (rejoin) loaded.orders = loaded.orders.filter((order) => order.id !== last);
  }
}

export interface NextOrderDeps {
  api: Api;
  loadOrder: (id: string) => Promise<OrderRecord | null>;
  stock: (life: ReturnType<typeof createLifetime>, ctx: ViewContext) => QueueStock;
  now: () => number;
}

const DEFAULT_NEXT_ORDER_DEPS: NextOrderDeps = {
  api: defaultApi,
  loadOrder: (id) => orderLoader.load(id) as Promise<OrderRecord | null>,
  stock: queueStockFor,
  now: Date.now,
};

/**
 * Opens the next order of the queue in the pack view, or returns to the start view with the toast
 * that says why there is none. Called by the pack flow after a shipment or a skip.
 */
export async function openNextOrder(ctx: ViewContext, deps: NextOrderDeps = DEFAULT_NEXT_ORDER_DEPS): Promise<void> {
  // While a cart is unloaded, the next order is the cart's next compartment.
  if (inCartContext()) return advanceToNextFach(ctx);
  const state = queueListState();
  const hadOrder = state.lastOpenedId !== null;
  const life = createLifetime();
  let next: string | null = null;
  let failed = false;
  try {
    const storeDeps: OpenOrdersDeps = {
      api: deps.api,
      loadOrder: deps.loadOrder,
      shipped: shippedSession,
      shops: () => shopMetaFor(deps.api, ctx.warehouse ? whOrg(ctx.warehouse) : ""),
      signal: life.signal,
    };
    const holds = createHoldsLoader({ api: deps.api, life, now: deps.now, onLoaded: () => {} });
    await holds.loadHolds({ force: true });
    const stock = deps.stock(life, ctx);
    const sources: QueueSources = { state, shops: await storeDeps.shops(), holds: holds.state, stock };
    // "Lagerort" and "Ohne Bestand ausblenden" need the levels and route bins of every order.
    const base = createQueuePipeline()(sources, deps.now());
    const orders = state.loaded?.orders ?? [];
    if (stock.enabled && orders.length > 0 && (state.sort === "bin" || base.hideNoStock)) {
      await new Promise<void>((resolve) => stock.resolveAll(orders, { onDone: resolve }));
    }
    next = await nextOpenOrderId(storeDeps, sources, deps.now());
  } catch (error) {
    failed = true;
    errorToast(error, "Nächster Auftrag");
  } finally {
    life.release();
  }
  if (next !== null) {
    state.lastOpenedId = next;
    state.lastOpenedOrder = state.loaded?.orders.find((order) => order.id === next) ?? null;
    state.returning = true;
    await ctx.navigate("pack", { params: { orderId: next } });
    return;
  }
  if (!failed) toast(hadOrder ? END_OF_LIST_TOAST : ALL_PACKED_TOAST, { type: hadOrder ? "warn" : "ok" });
  await ctx.navigate("pack");
}
