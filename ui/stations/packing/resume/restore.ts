// "▸ Fortsetzen": the saved job taken up again. A cart goes back to the cart view with its
// compartments; an order is read again from the server first, and any closed ship state (shipped,
// cancelled, a label booked while its answer was lost) ends the job instead of leading to a
// second label. The pack view then builds the lines as opening does and lays the counts over them.
import { api as defaultApi, type Api } from "../../../core/api/api.js";
import { ApiError } from "../../../core/api/error.js";
import { toast } from "../../../core/kit/index.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { restoreCartJob } from "../carts/index.js";
import { toOrderRecord, type OrderRecord } from "../logic/order-record.js";
import { queueListState } from "../queue/list-state.js";
import type { SavedOrderJob } from "./logic/pack-session.js";
import { closedOnResume, closedOrderText } from "./logic/resume-check.js";
import { savedCartJob } from "./logic/saved-cart.js";
import { RESUME_PARAM, RESUME_TEXTS } from "./pack-job.js";
import { clearSession, loadSession } from "./session-store.js";

/** Resumed; discarded (the card goes); or kept for a later try (no answer from the server). */
export type RestoreOutcome = "resumed" | "discarded" | "kept";

export interface RestoreDeps {
  api: Api;
  now: () => number;
}

const DEFAULT_RESTORE_DEPS: RestoreDeps = { api: defaultApi, now: Date.now };

export const offlineText = (nr: string) => `Auftrag ${nr} kann ohne Antwort des Servers nicht fortgesetzt werden — der Vorgang bleibt gespeichert.`;
export const goneText = (nr: string) => `Auftrag ${nr} nicht mehr vorhanden — Vorgang verworfen.`;

function discard(text: string | null): RestoreOutcome {
  clearSession();
  if (text) toast(text, { type: "warn" });
  return "discarded";
}

/** The order as the server has it now: null when it is gone; throws when there was no answer. */
async function freshOrder(api: Api, orderId: string, signal: AbortSignal): Promise<OrderRecord | null> {
  try {
    return toOrderRecord(((await api.order(orderId, { signal })) as { data?: unknown } | null)?.data);
  } catch (error) {
    if (error instanceof ApiError && error.status === 404) return null;
    throw error;
  }
}

async function restoreOrder(job: SavedOrderJob, ctx: ViewContext, deps: RestoreDeps, signal: AbortSignal): Promise<RestoreOutcome> {
  const nr = job.orderNumber?.trim() || job.orderId.slice(0, 8);
  let order: OrderRecord | null;
  try {
    order = await freshOrder(deps.api, job.orderId, signal);
  } catch {
    // The job holds no copy of the order to pack from; it waits for the server.
    if (!signal.aborted) toast(offlineText(nr), { type: "warn" });
    return "kept";
  }
  if (signal.aborted) return "kept";
  if (!order) return discard(goneText(nr));
  const closed = closedOnResume(order, job.shipments);
  if (closed) return discard(closedOrderText(order, closed));
  // The queue's place: the next order after this one follows the list as usual.
  const list = queueListState();
  list.lastOpenedId = order.id;
  list.lastOpenedOrder = order;
  list.returning = true;
  await ctx.navigate("pack", { params: { orderId: order.id, [RESUME_PARAM]: "1" } });
  return "resumed";
}

export async function restoreSession(ctx: ViewContext, signal: AbortSignal, deps: RestoreDeps = DEFAULT_RESTORE_DEPS): Promise<RestoreOutcome> {
  const snapshot = loadSession(deps.now());
  if (!snapshot) return discard(null);
  if (snapshot.view === "pack") return restoreOrder(snapshot.pack, ctx, deps, signal);
  const saved = savedCartJob(snapshot);
  if (saved.entries.length === 0) return discard(null);
  restoreCartJob(saved);
  await ctx.navigate("pack", { params: { cart: saved.cart.id } });
  toast(RESUME_TEXTS.cartResumed);
  return "resumed";
}
