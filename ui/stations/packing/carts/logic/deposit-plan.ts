// The deposit plan of a pack cart: which compartment got which goods of the wave, per order
// ("per_order") or pooled per variant ("per_variant"), read tolerantly from the server's answer,
// and the checks that bind the plan to the cart it was asked for.
import { isRecord } from "../../../../core/records.js";

export type CartStrategy = "per_order" | "per_variant";

export interface Placement {
  /** Empty for carts that pool by variant. */
  order_id: string;
  compartment_id: string;
  compartment_code: string;
  /** Cosmetic number; falls back to the code. */
  compartment_display_code: string | null;
  qty: number;
}

export interface Instruction {
  variant_id: string;
  total_qty: number;
  placements: Placement[];
}

export interface DepositPlan {
  taskId: string;
  /** The resolved cart once the plan was checked against the cart it was loaded for. */
  cartId: string;
  strategy: CartStrategy;
  instructions: Instruction[];
}

export const HANDOFF_TEXTS = Object.freeze({
  noCartId: "Packwagen-ID fehlt.",
  foreignPlan: "Deposit-Plan gehört zu einem anderen Packwagen.",
  planWithoutCart: "Deposit-Plan enthält keine Packwagen-ID.",
  taskMissing: "Zugeordnete Wave konnte nicht geladen werden.",
  taskMismatch: "Geladene Wave stimmt nicht mit der Wagen-Zuordnung überein.",
});

const text = (value: unknown): string => (typeof value === "string" ? value.trim() : typeof value === "number" && Number.isFinite(value) ? String(value) : "");
const count = (value: unknown): number => {
  const number = typeof value === "number" ? value : Number(value);
  return Number.isFinite(number) && number > 0 ? number : 0;
};

function placementOf(value: unknown): Placement | null {
  if (!isRecord(value)) return null;
  return {
    order_id: text(value.order_id ?? value.orderId),
    compartment_id: text(value.compartment_id ?? value.compartmentId),
    compartment_code: text(value.compartment_code ?? value.compartmentCode),
    compartment_display_code: text(value.compartment_display_code ?? value.compartmentDisplayCode) || null,
    qty: count(value.qty),
  };
}

function instructionOf(value: unknown): Instruction | null {
  if (!isRecord(value)) return null;
  const placements = Array.isArray(value.placements) ? value.placements.map(placementOf).filter((p): p is Placement => p !== null) : [];
  return { variant_id: text(value.variant_id ?? value.variantId), total_qty: count(value.total_qty ?? value.totalQty), placements };
}

/** The plan as the server sent it (its cart id not yet checked); null when there is none. */
export function depositPlanOf(value: unknown): DepositPlan | null {
  if (!isRecord(value)) return null;
  const instructions = Array.isArray(value.instructions) ? value.instructions.map(instructionOf).filter((i): i is Instruction => i !== null) : [];
  return {
    taskId: text(value.taskId ?? value.task_id),
    cartId: text(value.cartId ?? value.cart_id),
    strategy: value.strategy === "per_variant" ? "per_variant" : "per_order",
    instructions,
  };
}

/**
 * The plan and task id of a deposit-plan answer for `cartId`, or null when the cart has no wave.
 * A plan that names another cart, or no cart at all, is refused: packing from it would put the
 * goods of one cart onto the orders of another.
 */
export function planForCart(cartId: string, answer: unknown): { taskId: string; plan: DepositPlan } | null {
  if (cartId.trim() === "") throw new Error(HANDOFF_TEXTS.noCartId);
  const data = isRecord(answer) && "data" in answer ? answer.data : answer;
  if (!isRecord(data)) return null;
  const plan = depositPlanOf(data.plan);
  const taskId = text(data.taskId ?? data.task_id) || plan?.taskId || "";
  if (!taskId || !plan) return null;
  const named = [text(data.cartId ?? data.cart_id), plan.cartId].filter((id) => id !== "");
  if (named.some((id) => id !== cartId)) throw new Error(HANDOFF_TEXTS.foreignPlan);
  if (named.length === 0) throw new Error(HANDOFF_TEXTS.planWithoutCart);
  return { taskId, plan: { ...plan, taskId: plan.taskId || taskId, cartId } };
}

/** Whether the plan put any piece of the variant onto the cart. */
export function planHasVariant(plan: DepositPlan, variantId: string): boolean {
  return variantId !== "" && plan.instructions.some((instruction) => instruction.variant_id === variantId);
}

/** The orders the plan assigns compartments to, in plan order; none for carts pooled by variant. */
export function planOrderIds(plan: DepositPlan): string[] {
  const ids = plan.instructions.flatMap((instruction) => instruction.placements.map((placement) => placement.order_id));
  return [...new Set(ids.filter((id) => id !== ""))];
}
