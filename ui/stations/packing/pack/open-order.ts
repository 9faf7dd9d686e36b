// Opening an order at the packing table: the detail with its shipments, the checks that keep a
// second label from duplicating a shipment (held, closed, shipped, partly shipped), the country
// code filled from its name, and the checklist with its sets expanded.
import type { Api } from "../../../core/api/api.js";
import { confirmModal, errorToast, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { autofillCountryOnOpen } from "../address/index.js";
import { openReleaseDialog } from "../holds/index.js";
import { orderNumberText, preflightPack } from "../logic/pack-preflight.js";
import { buildLines, readOnlyLines, type PackLine } from "../logic/pack-lines.js";
import { PACK_VIEW_TEXTS } from "../logic/pack-navigation.js";
import { toOrderRecord, type OrderRecord } from "../logic/order-record.js";
import { expandSetLinesIfAny, SET_EXPANSION_FAILED } from "../logic/set-lines.js";
import { shippedSession } from "../logic/shipped-session.js";
import type { HoldsLoader } from "../queue/holds-loader.js";
import type { PackLookups } from "./pack-lookups.js";

export type OpenOutcome = { kind: "opened"; order: OrderRecord; lines: PackLine[] } | { kind: "left" };

export interface OpenOrderEnv {
  api: Api;
  lookups: PackLookups;
  holds: HoldsLoader;
  /** The lifetime of this opening: dialogs close and answers are dropped when it ends. */
  lifetime: Lifetime;
  /** The row the queue had for this order (used when the detail cannot be loaded). */
  listRow: OrderRecord | null;
}

async function loadDetail(api: Api, orderId: string, env: OpenOrderEnv): Promise<OrderRecord | null> {
  try {
    const detail = toOrderRecord(((await api.order(orderId, { signal: env.lifetime.signal })) as { data?: unknown } | null)?.data);
    if (detail && !detail.shop_id && env.listRow?.shop_id) return { ...detail, shop_id: env.listRow.shop_id };
    if (detail) return detail;
  } catch (error) {
    // Offline or failing: the list row serves (everything counts as open); the label step checks again.
    if (env.listRow) return env.listRow;
    if (!env.lifetime.released) errorToast(error, PACK_VIEW_TEXTS.openFailed);
    return null;
  }
  if (!env.lifetime.released) toast("Auftrag nicht gefunden.", { type: "error", title: PACK_VIEW_TEXTS.openFailed });
  return null;
}

/** Resolves true when the hold was released in the dialog. */
async function offerRelease(order: OrderRecord, env: OpenOrderEnv): Promise<boolean> {
  const hold = env.holds.state.holds.get(order.id);
  if (!hold) return true;
  let released = false;
  const dialog = openReleaseDialog({
    order: { id: order.id, number: orderNumberText(order) },
    hold,
    reasons: env.holds.state.reasons,
    lifetime: env.lifetime,
    onReleased: () => {
      released = true;
    },
  });
  await dialog.closed;
  if (released) await env.holds.loadHolds({ force: true });
  return released;
}

async function passesPreflight(order: OrderRecord, env: OpenOrderEnv): Promise<boolean> {
  await env.holds.loadHolds();
  if (env.lifetime.released) return false;
  const check = preflightPack(order, { held: env.holds.state.holds.has(order.id) });
  switch (check.kind) {
    case "open":
      return true;
    case "held":
      return (await offerRelease(order, env)) && passesPreflight(order, env);
    case "refuse":
      // Gone from the queue for the rest of the run, so it is not offered again.
      shippedSession.markOrderShipped(order.id);
      toast(check.toast, { type: "warn", title: check.title });
      return false;
    case "confirm-partial":
      return confirmModal(check.title, check.text, { confirmLabel: "Trotzdem öffnen" });
  }
}

/** The checklist of the order: lines, sets expanded (a failure keeps the original lines), read-only counts. */
async function checklistOf(order: OrderRecord, readOnly: boolean, lookups: PackLookups): Promise<PackLine[]> {
  const built = buildLines(order);
  let lines: PackLine[];
  try {
    lines = await expandSetLinesIfAny(built, lookups.setExpansion);
  } catch {
    toast(SET_EXPANSION_FAILED.text, { type: "warn", title: SET_EXPANSION_FAILED.title });
    lines = built;
  }
  return readOnly ? readOnlyLines(lines) : lines;
}

export async function openOrderForPacking(orderId: string, readOnly: boolean, env: OpenOrderEnv): Promise<OpenOutcome> {
  const left: OpenOutcome = { kind: "left" };
  const loaded = await loadDetail(env.api, orderId, env);
  if (!loaded || env.lifetime.released) return left;
  if (!readOnly && !(await passesPreflight(loaded, env))) return left;
  if (env.lifetime.released) return left;
  const filled = readOnly ? null : autofillCountryOnOpen(loaded, { lifetime: env.lifetime });
  const order = filled ? { ...loaded, shipping_address: filled } : loaded;
  if (buildLines(order).length === 0) {
    toast(PACK_VIEW_TEXTS.noLines, { type: "warn" });
    return left;
  }
  const lines = await checklistOf(order, readOnly, env.lookups);
  return env.lifetime.released ? left : { kind: "opened", order, lines };
}
