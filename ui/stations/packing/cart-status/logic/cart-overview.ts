// The overview of a warehouse's pack carts: their order, the wave bound to each and how it is
// named, and the safety text before a cart is reset to free.
import { isRecord } from "../../../../core/records.js";
import { taskOrderIds, type CartRow, type PickTaskRecord } from "../../carts/logic/cart-records.js";

export const TASK_STATUS_DE: Readonly<Record<string, string>> = {
  pending: "wartet",
  claimed: "übernommen",
  picking: "wird gepickt",
  completed: "fertig gepickt",
  cancelled: "abgebrochen",
};

/** The wave bound to each cart that is not free; a cart whose binding could not be read is in `unreadable`. */
export interface CartBindings {
  tasks: ReadonlyMap<string, PickTaskRecord | null>;
  unreadable: ReadonlySet<string>;
}

export const NO_BINDINGS: CartBindings = { tasks: new Map(), unreadable: new Set() };

const NATURAL = new Intl.Collator("de", { numeric: true, sensitivity: "base" });

export const isFreeCart = (cart: Pick<CartRow, "operational_status">): boolean => cart.operational_status === "free";

/** Carts in use first, then the free ones; each group by label (else barcode) in German natural order. */
export function sortCartsForOverview<T extends Pick<CartRow, "label" | "barcode" | "operational_status">>(carts: readonly T[]): T[] {
  const name = (cart: T) => cart.label ?? cart.barcode ?? "";
  return [...carts].sort((a, b) => Number(isFreeCart(a)) - Number(isFreeCart(b)) || NATURAL.compare(name(a), name(b)));
}

/** "Welle {id} · {n} Auftr. · {status}", each part only when there is something to say. */
export function bindingLabel(task: Pick<PickTaskRecord, "id" | "waveId" | "status">): string {
  const parts = [`Welle ${(task.waveId || task.id).slice(0, 8)}`];
  const orders = taskOrderIds(task).length;
  if (orders > 0) parts.push(`${orders} Auftr.`);
  if (task.status) parts.push(TASK_STATUS_DE[task.status] ?? task.status);
  return parts.join(" · ");
}

/** A wave someone may still be picking onto the cart. */
export function isActiveWave(task: unknown): boolean {
  return isRecord(task) && (task.status === "claimed" || task.status === "picking");
}

/** What the wave column says for a cart. */
export function waveCellText(cart: Pick<CartRow, "id" | "operational_status">, bindings: CartBindings): string {
  const task = bindings.tasks.get(cart.id);
  if (task) return bindingLabel(task);
  if (isFreeCart(cart)) return "—";
  return bindings.unreadable.has(cart.id) ? "?" : "keine offene Welle";
}

/** The safety text of the normal release; `bindingsKnown` false when the cart's wave could not be read. */
export function resetWarnText(task: PickTaskRecord | null | undefined, bindingsKnown: boolean): string {
  if (!bindingsKnown) return "Wellen-Bindung unbekannt (Prüfung fehlgeschlagen). Nur freigeben, wenn sicher niemand mehr mit dem Wagen arbeitet.";
  if (!task) return "Wagen wirklich auf „frei“ zurücksetzen? Nur tun, wenn niemand mehr damit arbeitet.";
  const binding = bindingLabel(task);
  if (isActiveWave(task)) {
    return `Achtung: ${binding} — die Welle ist noch aktiv. Freigeben trennt den Wagen von der Welle; wer gerade pickt, verliert ihn. Nur fortfahren, wenn wirklich niemand mehr damit arbeitet.`;
  }
  return `${binding} hängt noch an diesem Wagen. Nicht gepackte Aufträge bleiben UNSHIPPED und sind danach nur noch über „Offene Aufträge“ packbar.`;
}
