// Opening a cart from the start view: the cart job starts and the cart view shows it.
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { startCartJob } from "./cart-job.js";
import type { CartRow } from "./logic/cart-records.js";
import type { CartHandoff } from "./logic/cart-queue.js";

/** The route of the cart view. */
export const cartViewRoute = (cartId: string) => ({ params: { cart: cartId } });

export async function openCart(ctx: ViewContext, cart: CartRow, handoff: CartHandoff | null): Promise<void> {
  startCartJob(cart, handoff);
  await ctx.navigate("pack", cartViewRoute(cart.id));
}
