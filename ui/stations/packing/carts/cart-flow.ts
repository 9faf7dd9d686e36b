// Packing a cart compartment by compartment: opening a compartment's order in the pack view, the
// step after a shipment (wrapping to compartments skipped earlier), the skip (never wrapping),
// and the ways back to the cart view.
import { api as defaultApi, type Api } from "../../../core/api/api.js";
import { ApiError } from "../../../core/api/error.js";
import { errorToast, toast } from "../../../core/kit/index.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { toOrderRecord } from "../logic/order-record.js";
import { PACK_VIEW_TEXTS } from "../logic/pack-navigation.js";
import { orderShipState } from "../logic/ship-state.js";
import { activeEntry, cartJob, inCartContext, markCartOrderPacked, setActiveEntry } from "./cart-job.js";
import { nextFachAfterShipment, nextUnpackedFachAfter, type FachEntry } from "./logic/fach-entries.js";
import { cartViewRoute } from "./open-cart.js";

export const CART_FLOW_TEXTS = Object.freeze({
  perVariant: "Diesem Fach ist keine Bestellung zugeordnet (per Artikel).",
  allPacked: "Alle Aufträge dieses Wagens gepackt. 🎉",
  allPackedTitle: "Wagen fertig",
  backToCart: "▣ Zurück zum Wagen",
});

const notFound = (entry: FachEntry) => `Bestellung ${entry.order_number || `#${(entry.order_id ?? "").slice(0, 8)}`} nicht gefunden.`;

// Opening, skipping and the cart actions run one at a time.
let busy = false;

/** Runs `work` unless another cart step runs; false when it was swallowed. */
export async function cartStep(work: () => Promise<void>): Promise<boolean> {
  if (busy) return false;
  busy = true;
  try {
    await work();
    return true;
  } finally {
    busy = false;
  }
}

export function showCartView(ctx: ViewContext): Promise<boolean> {
  const job = cartJob();
  return job ? ctx.navigate("pack", cartViewRoute(job.cart.id)) : ctx.navigate("pack");
}

/** Opens the compartment's order in the pack view, keeping the cart context. */
export async function startPackFromFach(ctx: ViewContext, entry: FachEntry, api: Api = defaultApi): Promise<void> {
  if (entry.order_id === null) {
    toast(CART_FLOW_TEXTS.perVariant, { type: "warn" });
    return;
  }
  setActiveEntry(entry);
  let answer: unknown;
  try {
    answer = await api.order(entry.order_id);
  } catch (error) {
    if (!(error instanceof ApiError && error.status === 404)) {
      errorToast(error, PACK_VIEW_TEXTS.openFailed);
      await showCartView(ctx);
      return;
    }
  }
  const order = toOrderRecord((answer as { data?: unknown } | undefined)?.data);
  if (!order) {
    toast(notFound(entry), { type: "error", title: PACK_VIEW_TEXTS.openFailed });
    await showCartView(ctx);
    return;
  }
  if (orderShipState(order) === "shipped") {
    // Shipped elsewhere meanwhile: its compartment is done, the packer stays at the cart.
    markCartOrderPacked(order.id);
    toast(`Auftrag ${entry.order_number || order.order_number || order.id.slice(0, 8)} bereits versendet — nicht geöffnet.`, {
      type: "warn",
      title: "Versendet",
    });
    await showCartView(ctx);
    return;
  }
  await ctx.navigate("pack", { params: { orderId: order.id } });
}

/** After a shipment: the active compartment is done; on to the next open one, else back to the finished cart. */
export async function advanceToNextFach(ctx: ViewContext): Promise<void> {
  const job = cartJob();
  if (!job) return;
  const done = activeEntry();
  if (done?.order_id) markCartOrderPacked(done.order_id);
  const next = nextFachAfterShipment(job.entries, job.activeEntryKey);
  if (next) return startPackFromFach(ctx, next);
  setActiveEntry(null);
  await showCartView(ctx);
  toast(CART_FLOW_TEXTS.allPacked, { title: CART_FLOW_TEXTS.allPackedTitle });
}

/** A skipped order stays open: the next open compartment after it, never one before. */
export async function skipToNextFach(ctx: ViewContext): Promise<void> {
  const job = cartJob();
  if (!job) return;
  const next = nextUnpackedFachAfter(job.entries, job.activeEntryKey);
  if (next) return startPackFromFach(ctx, next);
  await showCartView(ctx);
  toast(PACK_VIEW_TEXTS.noMoreCompartments, { type: "warn" });
}

/** "▣ Zurück zum Wagen" after a shipment: the compartment is done. */
export async function backToCart(ctx: ViewContext): Promise<void> {
  const done = activeEntry();
  if (done?.order_id) markCartOrderPacked(done.order_id);
  await showCartView(ctx);
}

/** The pack view's way back: to the cart while one is unloaded, else to the start view. */
export function leavePackView(ctx: ViewContext): Promise<boolean> {
  return inCartContext() ? showCartView(ctx) : ctx.navigate("pack");
}
