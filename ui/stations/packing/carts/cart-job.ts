// The cart being unloaded at this station: one job per application run, shared by the cart view,
// the pack view in cart context and the saved pack job.
import type { Release } from "../../../core/kit/lifetime.js";
import { onTenantReset } from "../../../core/session/tenant-reset.js";
import type { CartRow, PickTaskRecord } from "./logic/cart-records.js";
import type { CartHandoff } from "./logic/cart-queue.js";
import type { CartStrategy } from "./logic/deposit-plan.js";
import { buildFaecher, buildOrderFaecher, fachKey, markOrderPacked, type FachEntry } from "./logic/fach-entries.js";
import { taskOrderIds } from "./logic/cart-records.js";

export interface CartJob {
  /** A cart is being unloaded: packing returns to the cart or goes on with its next compartment. */
  cartContext: boolean;
  cart: CartRow;
  entries: FachEntry[];
  activeEntryKey: string | null;
  strategy: CartStrategy;
  /** Carts pooled by variant: which loose articles lie in which compartment (information only). */
  contents: FachEntry[];
  /** The wave task; null for a cart without a wave or a job restored from the device. */
  task: PickTaskRecord | null;
  /** variant id → "{title} ({sku})" for the cart contents, filled as orders resolve. */
  variantLabels: Map<string, string>;
}

let job: CartJob | null = null;
const drawnListeners = new Set<(job: CartJob) => void>();

export function cartJob(): CartJob | null {
  return job;
}

export function inCartContext(): boolean {
  return job !== null && job.cartContext;
}

/** Starts unloading a cart from its handoff (or, without a wave, with no compartments). */
export function startCartJob(cart: CartRow, handoff: Pick<CartHandoff, "task" | "plan"> | null): CartJob {
  const strategy = handoff?.plan.strategy ?? "per_order";
  const entries = !handoff ? [] : strategy === "per_variant" ? buildOrderFaecher(handoff.plan, taskOrderIds(handoff.task)) : buildFaecher(handoff.plan);
  job = {
    cartContext: true,
    cart,
    entries,
    activeEntryKey: null,
    strategy,
    contents: handoff && strategy === "per_variant" ? buildFaecher(handoff.plan) : [],
    task: handoff?.task ?? null,
    variantLabels: new Map(),
  };
  return job;
}

/** A saved cart job taken over on resume; the cart contents are not restored. */
export function restoreCartJob(saved: { cart: CartRow; entries: FachEntry[] }): void {
  job = {
    cartContext: true,
    cart: saved.cart,
    entries: saved.entries.map((entry) => ({ ...entry, items: [...entry.items] })),
    activeEntryKey: null,
    strategy: saved.entries.some((entry) => entry.perVariant) ? "per_variant" : "per_order",
    contents: [],
    task: null,
    variantLabels: new Map(),
  };
}

/** The start view was shown (or the cart released): packing no longer returns to a cart. */
export function endCartContext(): void {
  job = null;
}

export function setActiveEntry(entry: FachEntry | null): void {
  if (job) job.activeEntryKey = entry ? fachKey(entry) : null;
}

export function activeEntry(): FachEntry | null {
  return job?.entries.find((entry) => fachKey(entry) === job?.activeEntryKey) ?? null;
}

/** The order was shipped (here or elsewhere): its compartments are done, and the saved job follows. */
export function markCartOrderPacked(orderId: string): void {
  if (!job) return;
  const entries = markOrderPacked(job.entries, orderId);
  if (entries === job.entries) return;
  job.entries = entries;
  cartJobDrawn();
}

/**
 * Every draw of the cart view, and every compartment marked packed while the pack view shows,
 * tells the listeners (the saved pack job follows it).
 */
export function onCartJobDrawn(listener: (job: CartJob) => void): Release {
  drawnListeners.add(listener);
  return () => void drawnListeners.delete(listener);
}

export function cartJobDrawn(): void {
  if (!job) return;
  for (const listener of [...drawnListeners]) listener(job);
}

onTenantReset(() => {
  job = null;
});
