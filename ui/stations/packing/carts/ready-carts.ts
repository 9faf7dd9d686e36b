// The ready queue's last result, kept for the run: the cart band and the compartment hint read
// it. Cards that show cart lists register for reloads, so a release anywhere reloads them all.
import type { Release } from "../../../core/kit/lifetime.js";
import { onTenantReset } from "../../../core/session/tenant-reset.js";
import type { CartHandoff } from "./logic/cart-queue.js";

let ready: CartHandoff[] = [];
let known = false;
const readyListeners = new Set<() => void>();
const reloadListeners = new Set<() => void>();

export function readyHandoffs(): readonly CartHandoff[] {
  return ready;
}

/** Whether the queue was loaded since the start (an empty list before that says nothing). */
export function readyHandoffsKnown(): boolean {
  return known;
}

export function setReadyHandoffs(handoffs: CartHandoff[]): void {
  ready = handoffs;
  known = true;
  redrawReadyLists();
}

/** A cart released here leaves the queue at once, before the next load confirms it. */
export function forgetReadyCart(cartId: string): void {
  if (ready.some((handoff) => handoff.cart.id === cartId)) setReadyHandoffs(ready.filter((handoff) => handoff.cart.id !== cartId));
}

/** Something the lists show besides the handoffs changed (the article filter): draw them again. */
export function redrawReadyLists(): void {
  for (const listener of [...readyListeners]) listener();
}

export function onReadyHandoffs(listener: () => void): Release {
  readyListeners.add(listener);
  return () => void readyListeners.delete(listener);
}

/** A cart changed its status: every shown cart list loads again. */
export function reloadCartLists(): void {
  for (const listener of [...reloadListeners]) listener();
}

export function onCartListsReload(listener: () => void): Release {
  reloadListeners.add(listener);
  return () => void reloadListeners.delete(listener);
}

onTenantReset(() => {
  ready = [];
  known = false;
});
