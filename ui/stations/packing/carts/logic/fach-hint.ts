// Where the open order lies on a pack cart, shown in the pack view's header and order card. The
// first evidence wins; without evidence there is no hint, since a wrong place sends the packer
// to the wrong compartment.
import type { OrderRecord } from "../../logic/order-record.js";
import { cartNumber, type CartRow } from "./cart-records.js";
import type { CartHandoff } from "./cart-queue.js";
import { fachKey, NO_CODE, type FachEntry } from "./fach-entries.js";

export interface FachHint {
  /** "Nr. 7", a barcode, or null when only the compartment is known. */
  cart: string | null;
  /** One compartment, or the comma-joined compartments of an aggregated hint. */
  code: string | null;
  aggregated: boolean;
}

export interface CartJobView {
  cartContext: boolean;
  cart: CartRow | null;
  entries: readonly FachEntry[];
  activeEntryKey: string | null;
}

const text = (value: unknown) => (typeof value === "string" ? value.trim() : "");

export function fachHintFor(order: Pick<OrderRecord, "id" | "packwagen_placement">, job: CartJobView | null, ready: readonly CartHandoff[]): FachHint | null {
  const inCart = job !== null && job.cartContext && job.cart !== null;
  const active = inCart ? job.entries.find((entry) => fachKey(entry) === job.activeEntryKey && entry.order_id === order.id) : undefined;
  // (1) The compartment being unloaded; an order of a cart pooled by variant lies in several.
  if (inCart && active && active.compartment_code !== NO_CODE && !active.perVariant)
    return { cart: cartNumber(job.cart as CartRow), code: active.compartment_display_code, aggregated: false };
  // (2) The server's own placement of the order.
  const placement = order.packwagen_placement;
  const placedCode = text(placement?.compartment_display_code) || text(placement?.compartment_code);
  if (placement && text(placement.compartment_code)) {
    const label = text(placement.cart_label);
    return { cart: label ? `Nr. ${label}` : text(placement.cart_barcode) || null, code: placedCode, aggregated: false };
  }
  // (3) A ready cart's plan places the order.
  for (const handoff of ready) {
    for (const instruction of handoff.plan.instructions) {
      const found = instruction.placements.find((each) => each.order_id === order.id && each.compartment_code !== "");
      if (found) return { cart: cartNumber(handoff.cart), code: found.compartment_display_code || found.compartment_code, aggregated: false };
    }
  }
  // (4) An order of the cart being unloaded: the cart, and the compartments it may lie in.
  if (inCart && job.entries.some((entry) => entry.order_id === order.id)) {
    const codes = active && active.compartment_code !== NO_CODE ? active.compartment_display_code : null;
    return { cart: cartNumber(job.cart as CartRow), code: codes, aggregated: true };
  }
  return null;
}

/** "Wagen Nr. 7 · Fach 2" (or "Fächer 1, 2"); each part only when known. */
export function fachHintText(hint: FachHint): string {
  const parts = [hint.cart ? `Wagen ${hint.cart}` : null, hint.code ? `${hint.aggregated ? "Fächer" : "Fach"} ${hint.code}` : null];
  return parts.filter((part) => part !== null).join(" · ");
}
