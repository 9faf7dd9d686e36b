// The carts ready to be unloaded at the station: which handoffs count as ready, in which order,
// what the queue says about the carts that do not, and the chips of the cart band.
import { cartNumber, type CartRow, type PickTaskRecord } from "./cart-records.js";
import { planHasVariant, planOrderIds, type DepositPlan } from "./deposit-plan.js";

export interface CartHandoff {
  cart: CartRow;
  task: PickTaskRecord;
  plan: DepositPlan;
}

/** Carts offered at the packing station. */
export const STATION_CART_STATUSES: readonly string[] = ["at_station", "in_transit"];

export const isStationCart = (cart: CartRow): boolean => STATION_CART_STATUSES.includes(cart.operational_status ?? "");

const isReadyTask = (task: PickTaskRecord) => task.status === "completed" && task.taskType === "wave_consolidation";

/** Ready handoffs, newest finished wave first; waves without any time come last. */
export function readyPackwagenHandoffs(entries: readonly CartHandoff[]): CartHandoff[] {
  const ready = entries.filter((entry) => isStationCart(entry.cart) && isReadyTask(entry.task) && entry.plan.cartId === entry.cart.id);
  const timeOf = (entry: CartHandoff) => entry.task.completedAt ?? entry.task.createdAt ?? "";
  return ready.sort((a, b) => {
    const [ta, tb] = [timeOf(a), timeOf(b)];
    if (ta === tb) return 0;
    if (ta === "") return 1;
    if (tb === "") return -1;
    return ta < tb ? 1 : -1;
  });
}

/** What resolving one candidate cart gave. */
export type HandoffOutcome = { kind: "handoff"; handoff: CartHandoff } | { kind: "none" } | { kind: "error"; error: unknown };

/** The queue's line about a cart that is not ready, or null for a ready one. */
export function handoffIssue(cart: CartRow, outcome: HandoffOutcome): string | null {
  const nr = cartNumber(cart);
  if (outcome.kind === "none") return `Wagen ${nr} ist an der Station, aber keiner Wave zugeordnet.`;
  if (outcome.kind === "error") {
    const message = outcome.error instanceof Error ? outcome.error.message.trim() : "";
    return `Wagen ${nr} konnte nicht aufgelöst werden${message ? `: ${message}` : ""}`;
  }
  return isReadyTask(outcome.handoff.task) ? null : `Wagen ${nr} ist keiner fertig gepickten Wave zugeordnet.`;
}

export const QUEUE_TEXTS = Object.freeze({
  title: "▣ Bereit zum Packen",
  hint: "Fertig gepickte Wellen mit zugewiesenem Wagen — zum Abladen anklicken.",
  refresh: "↻ Aktualisieren",
  emptyForArticle: "Keine bereite Welle mit diesem Artikel.",
  empty: "Keine Welle bereit — Wagen wird beim Picken (VUD UVI) zugewiesen.",
  unload: "▣ Abladen",
  failedTitle: "Pack-Queue",
  failed: "Pack-Queue konnte nicht geladen werden.",
});

/** The counter: "{n} bereit", or with an article filter "{x}/{y} mit Artikel". */
export function readyCountText(ready: number, withArticle: number | null): string {
  return withArticle === null ? `${ready} bereit` : `${withArticle}/${ready} mit Artikel`;
}

/** The first three issues, and how many more there are. */
export function issueBannerText(issues: readonly string[]): string | null {
  if (issues.length === 0) return null;
  const more = issues.length > 3 ? ` (+${issues.length - 3} weitere)` : "";
  return issues.slice(0, 3).join(" · ") + more;
}

/** Only the handoffs whose plan holds the filtered variant (all without a filter). */
export function handoffsWithVariant(entries: readonly CartHandoff[], variantId: string | null): CartHandoff[] {
  return variantId === null ? [...entries] : entries.filter((entry) => planHasVariant(entry.plan, variantId));
}

/** The wave column: the start of the wave id, else of the task id. */
export const waveText = (task: PickTaskRecord): string => (task.waveId ?? task.id).slice(0, 8);

export interface CartBandEntry {
  cartId: string;
  text: string;
  orderIds: string[];
}

/** One chip per ready cart whose plan assigns orders (carts pooled by variant carry none). */
export function cartBandEntries(entries: readonly CartHandoff[]): CartBandEntry[] {
  return entries.flatMap((entry) => {
    const orderIds = planOrderIds(entry.plan);
    if (orderIds.length === 0) return [];
    return [
      {
        cartId: entry.cart.id,
        text: `▣ ${cartNumber(entry.cart) || "Wagen"} · ${orderIds.length} ${orderIds.length === 1 ? "Auftrag" : "Aufträge"}`,
        orderIds,
      },
    ];
  });
}
