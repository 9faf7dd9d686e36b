// The order to pack after a shipment or a skip: the row below the last opened one in the list as
// the packer sees it (same filters, search, facets, quick filter and sort). When that order left
// the list, its place in the FIFO order still decides.
import { errorToast, toast } from "../../../core/kit/index.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { createdAtMs, nextOrderId, sortByFifo } from "../logic/queue-orders.js";
import { ensureOpenOrders, type OpenOrdersDeps } from "./open-orders.js";
import { runQueuePipeline, type QueueSources } from "./queue-pipeline.js";

export const END_OF_LIST_TOAST = "Ende der Liste erreicht — zurück zur Übersicht (frühere/übersprungene Aufträge dort).";
export const ALL_PACKED_TOAST = "Keine weiteren offenen Aufträge — alles gepackt. 🎉";

/** The id of the next order, or null at the end of the list. */
export async function nextOpenOrderId(deps: OpenOrdersDeps, sources: QueueSources, now: number): Promise<string | null> {
  const { state } = sources;
  const last = state.lastOpenedId;
  const lastOrder = last === null ? undefined : (state.loaded?.orders.find((order) => order.id === last) ?? state.lastOpenedOrder ?? undefined);
  await ensureOpenOrders(deps, state);
  const pipeline = runQueuePipeline(sources, now);
  const candidates = pipeline.base.filter((order) => !sources.holds.holds.has(order.id));
  const lastRef = last === null ? null : { id: last, createdAt: lastOrder ? createdAtMs(lastOrder) : 0 };
  // The last opened order keeps its place in the pool even when it was just shipped.
  if (lastOrder && state.loaded && !state.loaded.orders.some((order) => order.id === last)) {
    state.loaded.orders = sortByFifo([...state.loaded.orders, lastOrder]);
    try {
      const drawn = runQueuePipeline(sources, now).model.visible.map((fact) => fact.id);
      return nextOrderId(
        drawn,
        lastRef,
        candidates.map((order) => ({ id: order.id, createdAt: createdAtMs(order) })),
      );
    } finally {
      state.loaded.orders = state.loaded.orders.filter((order) => order.id !== last);
    }
  }
  const drawn = pipeline.model.visible.map((fact) => fact.id);
  return nextOrderId(
    drawn,
    lastRef,
    candidates.map((order) => ({ id: order.id, createdAt: createdAtMs(order) })),
  );
}

/**
 * Opens the next order in the pack view, or returns to the start view with the toast that says
 * why there is none. Called by the pack flow after a shipment or a skip.
 */
export async function openNextOrder(deps: OpenOrdersDeps, sources: QueueSources, ctx: Pick<ViewContext, "navigate">, now = Date.now()): Promise<void> {
  const hadOrder = sources.state.lastOpenedId !== null;
  try {
    const next = await nextOpenOrderId(deps, sources, now);
    if (next !== null) {
      sources.state.lastOpenedId = next;
      sources.state.lastOpenedOrder = sources.state.loaded?.orders.find((order) => order.id === next) ?? null;
      sources.state.returning = true;
      await ctx.navigate("pack", { params: { orderId: next } });
      return;
    }
    toast(hadOrder ? END_OF_LIST_TOAST : ALL_PACKED_TOAST, { type: hadOrder ? "warn" : "ok" });
  } catch (error) {
    errorToast(error, "Nächster Auftrag");
  }
  await ctx.navigate("pack");
}
