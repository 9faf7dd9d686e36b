// Who may release which cart how: the normal release walks the legal status changes to "free"; a
// cart of a cancelled wave that still holds picked goods only leaves by the checked emergency release.
import { isRecord } from "../../../../core/records.js";
import type { CartRow, PickTaskRecord } from "../../carts/logic/cart-records.js";
import { runReleaseSteps, type CartStatusStep } from "../../carts/logic/cart-release.js";
import { isFreeCart } from "./cart-overview.js";

/** Owners and admins; anything else, a missing role included, may not. */
export function canEmergencyRelease(ctx: { tenant: unknown }): boolean {
  const role = isRecord(ctx.tenant) ? ctx.tenant.role : undefined;
  return role === "owner" || role === "admin";
}

function pickedQuantity(line: Record<string, unknown>): number {
  const value = line.quantityPicked ?? line.quantity_picked;
  const n = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return typeof n === "number" && Number.isFinite(n) ? n : 0;
}

/** Some line was picked (fully or short) with a quantity above 0. */
export function taskHasPickedGoods(task: Pick<PickTaskRecord, "lines"> | null | undefined): boolean {
  return (task?.lines ?? []).some((line) => isRecord(line) && (line.status === "picked" || line.status === "short") && pickedQuantity(line) > 0);
}

export function isEmergencyReleaseCandidate(cart: Pick<CartRow, "operational_status">, task: PickTaskRecord | null | undefined): boolean {
  return !isFreeCart(cart) && task?.status === "cancelled" && taskHasPickedGoods(task);
}

/** The status changes that bring a cart back to free; an unknown status goes through the station first. */
export function resetStepsForStatus(current: string | null | undefined): CartStatusStep[] {
  if (current === "free") return [];
  if (current === "assigned" || current === "at_station") return ["free"];
  return ["at_station", "free"];
}

/** Runs the steps for the cart's status; the final step refused as "free → free" counts as done. */
export function resetCartToFree(cart: Pick<CartRow, "operational_status">, setStatus: (status: CartStatusStep) => Promise<unknown>): Promise<void> {
  return runReleaseSteps(resetStepsForStatus(cart.operational_status), setStatus);
}

export type CartAction = "none" | "emergency" | "admin-required" | "release";

/** The action a row offers: nothing for a free cart, the emergency check (owners/admins) for a stuck one, else the release. */
export function cartAction(cart: Pick<CartRow, "operational_status">, task: PickTaskRecord | null | undefined, mayEmergencyRelease: boolean): CartAction {
  if (isFreeCart(cart)) return "none";
  if (isEmergencyReleaseCandidate(cart, task)) return mayEmergencyRelease ? "emergency" : "admin-required";
  return "release";
}
