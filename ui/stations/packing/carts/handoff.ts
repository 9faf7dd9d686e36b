// The handoff of one cart from picking to packing: its deposit plan and the wave task it belongs
// to, checked to belong together.
import type { Api } from "../../../core/api/api.js";
import { ApiError } from "../../../core/api/error.js";
import { pickTaskOf, type CartRow } from "./logic/cart-records.js";
import type { CartHandoff } from "./logic/cart-queue.js";
import { HANDOFF_TEXTS, planForCart } from "./logic/deposit-plan.js";

/** The cart's plan and wave task, or null when no wave is bound to the cart; a mismatch throws. */
export async function loadPackwagenHandoff(api: Api, cart: CartRow, signal?: AbortSignal): Promise<CartHandoff | null> {
  if (!cart.id) throw new Error(HANDOFF_TEXTS.noCartId);
  const bound = planForCart(cart.id, await api.packwagenDepositPlan(cart.id, { signal }));
  if (!bound) return null;
  const answer = await api.pickTask(bound.taskId, { signal }).catch((error: unknown) => {
    if (error instanceof ApiError && error.status === 404) return null;
    throw error;
  });
  const task = pickTaskOf(answer);
  if (!task) throw new Error(HANDOFF_TEXTS.taskMissing);
  if (task.id !== bound.taskId) throw new Error(HANDOFF_TEXTS.taskMismatch);
  return { cart, task, plan: bound.plan };
}
