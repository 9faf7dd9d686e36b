// Reading the tenant's pack carts and their tasks for the cart routes, and the shapes they answer with.
import { packwagenOf, type PackCart, type PackwagenWorld, type PickTask } from "../../data/packwagen/packwagen.js";
import { HttpError } from "../../http/reply.js";
import type { RequestContext, TenantContext } from "../../http/router.js";

export function packwagenWorld({ state }: Pick<RequestContext, "state">): PackwagenWorld {
  return packwagenOf(state.data, state.settings.now());
}

/** The cart of the signed-in tenant; another tenant's cart is as unknown as a missing one. */
export function cartOf(ctx: TenantContext, cartId: string): PackCart {
  const cart = packwagenWorld(ctx).carts.find((candidate) => candidate.id === cartId && candidate.tenantId === ctx.tenantId);
  if (!cart) throw new HttpError(404, "Packwagen nicht gefunden.", "NOT_FOUND");
  return cart;
}

export function taskOfCart(ctx: Pick<RequestContext, "state">, cart: PackCart): PickTask | undefined {
  return cart.taskId === null ? undefined : packwagenWorld(ctx).tasks.find((task) => task.id === cart.taskId);
}

/** A cart as the list answers it (the server's spelling, without the bookkeeping fields). */
export function cartView(cart: PackCart) {
  return {
    id: cart.id,
    warehouse_id: cart.warehouse_id,
    barcode: cart.barcode,
    label: cart.label,
    operational_status: cart.operational_status,
    type_name: cart.type_name,
  };
}

/** A task as the task read answers it; its deposit plan is read through the cart. */
export function taskView(task: PickTask) {
  const { plan: _plan, tenantId: _tenantId, ...view } = task;
  return view;
}
