// The compartments ("Fächer") of a pack cart as the packer works through them: one entry per
// compartment and order, marked packed once its order is shipped, and the step to the next one.
import type { DepositPlan } from "./deposit-plan.js";

/** Shown and stored for a compartment the plan left without a code. */
export const NO_CODE = "—";

export interface FachItem {
  variant_id: string;
  qty: number;
}

export interface FachEntry {
  /** Internal code: guards and keys use it. */
  compartment_code: string;
  /** What the packer reads on the cart. */
  compartment_display_code: string;
  order_id: string | null;
  /** Filled once the orders are resolved. */
  order_number: string | null;
  order_label: string | null;
  items: FachItem[];
  packed: boolean;
  /** An order of a cart pooled by variant: its articles lie spread over the listed compartments. */
  perVariant?: boolean;
}

/** One key per compartment and order. */
export function fachKey(entry: Pick<FachEntry, "compartment_code" | "order_id">): string {
  return `${entry.compartment_code}\u0000${entry.order_id ?? ""}`;
}

const byCode = (a: string, b: string) => a.localeCompare(b, "de", { numeric: true });

/** The compartments of the plan, one entry per compartment and order, sorted by compartment code. */
export function buildFaecher(plan: DepositPlan): FachEntry[] {
  const entries = new Map<string, FachEntry>();
  for (const instruction of plan.instructions) {
    for (const placement of instruction.placements) {
      const code = placement.compartment_code || NO_CODE;
      const orderId = placement.order_id || null;
      const key = fachKey({ compartment_code: code, order_id: orderId });
      let entry = entries.get(key);
      if (!entry) {
        entry = {
          compartment_code: code,
          compartment_display_code: placement.compartment_display_code || code,
          order_id: orderId,
          order_number: null,
          order_label: null,
          items: [],
          packed: false,
          ...(plan.strategy === "per_variant" ? { perVariant: true } : {}),
        };
        entries.set(key, entry);
      }
      entry.items.push({ variant_id: instruction.variant_id, qty: placement.qty });
    }
  }
  return [...entries.values()].sort((a, b) => byCode(a.compartment_code, b.compartment_code));
}

/**
 * The packable units of a cart pooled by variant: one entry per wave order, each naming every
 * compartment of the plan (its articles may lie in any of them); items come from the order later.
 */
export function buildOrderFaecher(plan: DepositPlan, orderIds: readonly string[]): FachEntry[] {
  const codes = new Map<string, string>();
  for (const placement of plan.instructions.flatMap((instruction) => instruction.placements)) {
    if (placement.compartment_code && !codes.has(placement.compartment_code))
      codes.set(placement.compartment_code, placement.compartment_display_code || placement.compartment_code);
  }
  const sorted = [...codes.keys()].sort(byCode);
  const code = sorted.join(", ") || NO_CODE;
  const display = sorted.map((each) => codes.get(each)).join(", ") || NO_CODE;
  return orderIds.map((orderId) => ({
    compartment_code: code,
    compartment_display_code: display,
    order_id: orderId,
    order_number: null,
    order_label: null,
    items: [],
    packed: false,
    perVariant: true,
  }));
}

const packable = (entry: FachEntry) => !entry.packed && entry.order_id !== null;

/**
 * The first open entry with an order after the active one; never wraps around (a skip leaves the
 * earlier skipped compartments for the cart overview). Without an active entry, from the start.
 */
export function nextUnpackedFachAfter(entries: readonly FachEntry[], activeKey: string | null): FachEntry | null {
  const from = activeKey === null ? -1 : entries.findIndex((entry) => fachKey(entry) === activeKey);
  return entries.slice(from + 1).find(packable) ?? null;
}

/** After a shipment: the next open entry after the active one, else the first open one from the start. */
export function nextFachAfterShipment(entries: readonly FachEntry[], activeKey: string | null): FachEntry | null {
  return nextUnpackedFachAfter(entries, activeKey) ?? entries.find(packable) ?? null;
}

/** The entries with the given order marked packed; the same array when nothing changed. */
export function markOrderPacked(entries: FachEntry[], orderId: string): FachEntry[] {
  if (!entries.some((entry) => entry.order_id === orderId && !entry.packed)) return entries;
  return entries.map((entry) => (entry.order_id === orderId ? { ...entry, packed: true } : entry));
}

export function packedCount(entries: readonly FachEntry[]): number {
  return entries.filter((entry) => entry.packed).length;
}

/** "Aufträge" for carts pooled by variant (one entry per order), else "Fächer". */
export function entryUnit(entries: readonly FachEntry[]): "Aufträge" | "Fächer" {
  return entries.some((entry) => entry.perVariant) ? "Aufträge" : "Fächer";
}
