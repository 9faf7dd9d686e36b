// Which wave each cart in use is bound to, read for all carts at once.
import type { CartRow, PickTaskRecord } from "../../carts/logic/cart-records.js";
import type { CartBindings } from "./cart-overview.js";
import { isFreeCart } from "./cart-overview.js";

export type LoadBinding = (cart: CartRow) => Promise<{ task: PickTaskRecord } | null>;

/**
 * The bound task of every cart that is not free, resolved in parallel. A cart whose binding cannot
 * be read is marked unreadable on its own, so one broken plan does not blind the other rows.
 */
export async function loadCartBindings(carts: readonly CartRow[], loadBinding: LoadBinding): Promise<CartBindings> {
  const inUse = carts.filter((cart) => !isFreeCart(cart));
  const outcomes = await Promise.allSettled(inUse.map((cart) => loadBinding(cart)));
  const tasks = new Map<string, PickTaskRecord | null>();
  const unreadable = new Set<string>();
  outcomes.forEach((outcome, index) => {
    const id = inUse[index].id;
    if (outcome.status === "fulfilled") tasks.set(id, outcome.value?.task ?? null);
    else unreadable.add(id);
  });
  return { tasks, unreadable };
}
