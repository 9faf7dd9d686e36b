// Releasing an unloaded cart: the status changes that lead to "free", and what the packer is told
// while orders of the cart are still unpacked.
import { isAlreadyFreeError } from "./cart-records.js";
import { packedCount, type FachEntry } from "./fach-entries.js";

export type CartStatusStep = "at_station" | "free";

/**
 * The status changes to "free" from the known status. A cart in transit, or one whose status was
 * not loaded, is first put at the station (in_transit → free is not a legal change).
 */
export function releaseSteps(knownStatus: string | null): CartStatusStep[] {
  if (knownStatus === "free") return [];
  return knownStatus === "in_transit" || !knownStatus ? ["at_station", "free"] : ["free"];
}

/**
 * Runs the steps: a failing intermediate step is left to the next one to decide (a no-op is fine);
 * the last one failing with "free → free" means the cart is free already. Anything else is raised.
 */
export async function runReleaseSteps(steps: readonly CartStatusStep[], setStatus: (status: CartStatusStep) => Promise<unknown>): Promise<void> {
  for (const [index, step] of steps.entries()) {
    const last = index === steps.length - 1;
    try {
      await setStatus(step);
    } catch (error) {
      if (last && !isAlreadyFreeError(error)) throw error;
    }
  }
}

/** The order numbers (else "#{first 8}") of the entries that are still unpacked. */
export function unpackedOrderNumbers(entries: readonly FachEntry[]): string[] {
  const numbers = entries
    .filter((entry) => !entry.packed && entry.order_id !== null)
    .map((entry) => entry.order_number || `#${(entry.order_id ?? "").slice(0, 8)}`);
  return [...new Set(numbers)];
}

export interface ReleaseState {
  packed: number;
  total: number;
  open: number;
}

export function releaseState(entries: readonly FachEntry[]): ReleaseState {
  const packed = packedCount(entries);
  return { packed, total: entries.length, open: entries.length - packed };
}

export const RELEASE_TEXTS = Object.freeze({
  release: "Wagen abladen abschließen (Status → frei)",
  exception: "⚠ Trotzdem freigeben (Ausnahme)",
  exceptionTitle: "Wagen als Ausnahme freigeben?",
  released: "Packwagen freigegeben.",
  releasedTitle: "Wagen",
  errorTitle: "Wagen-Status",
});

export const blockedCardText = ({ packed, total, open }: ReleaseState): string =>
  `Freigabe gesperrt — erst ${packed}/${total} Aufträge gepackt. Pack die restlichen ${open}, dann wird der Abschluss frei.`;

export const blockedToastText = ({ packed, total }: ReleaseState): string => `Freigabe gesperrt — erst ${packed}/${total} Aufträge gepackt.`;

export function exceptionText(numbers: readonly string[]): string {
  const noun = numbers.length === 1 ? "Auftrag" : "Aufträge";
  return (
    `${numbers.length} nicht gepackte ${noun} (${numbers.join(", ")}) bleiben UNSHIPPED — die Ware ist beim Pick bereits ausgebucht und liegt physisch im Wagen. ` +
    "Sie verschwinden aus der Wagen-Ansicht und sind danach nur noch über „Offene Aufträge“ packbar. Trotzdem freigeben?"
  );
}
