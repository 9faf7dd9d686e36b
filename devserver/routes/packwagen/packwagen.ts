// Pack carts: the list per warehouse, deposit plans, status changes, and the pick tasks carts are bound to.
// Status changes carry no idempotency key: a repeat meets the new status and is refused as a no-op.
import { CART_STATUSES, isBlockedByCancelledWave, isLegalTransition, type CartStatus } from "../../data/packwagen/packwagen.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";
import { cartOf, cartView, packwagenWorld, taskOfCart, taskView } from "./packwagen-access.js";

function statusOf(body: unknown): CartStatus {
  const status = bodyField(body, "status");
  const known = CART_STATUSES.find((candidate) => candidate === status);
  if (!known) throw invalidBody(`status muss einer von ${CART_STATUSES.join(", ")} sein.`);
  return known;
}

export const PACKWAGEN_ROUTES: Route[] = [
  tenantRoute("GET", "/api/tenant/packwagen", (ctx) => {
    const warehouseId = ctx.query.get("warehouseId");
    const carts = packwagenWorld(ctx)
      .carts.filter((cart) => cart.tenantId === ctx.tenantId && (!warehouseId || cart.warehouse_id === warehouseId))
      .map(cartView);
    return ok({ carts });
  }),

  tenantRoute("GET", "/api/tenant/packwagen/:cartId/deposit-plan", (ctx) => {
    const cart = cartOf(ctx, ctx.params.cartId);
    const task = taskOfCart(ctx, cart);
    if (!task) return ok({ cartId: cart.id, taskId: null, plan: null });
    return ok({ cartId: task.plan.cartId, taskId: task.id, plan: task.plan });
  }),

  tenantRoute("POST", "/api/tenant/packwagen/:cartId/status", (ctx) => {
    const cart = cartOf(ctx, ctx.params.cartId);
    const next = statusOf(ctx.body);
    const from = cart.operational_status;
    if (!isLegalTransition(from, next)) throw new HttpError(409, `Ungültiger Statuswechsel ${from} → ${next}`, "INVALID_TRANSITION");
    if (next === "free" && isBlockedByCancelledWave(cart, taskOfCart(ctx, cart))) {
      throw new HttpError(
        409,
        "Der Wagen hängt an einer abgebrochenen Welle mit gepickter Ware — nur die geprüfte Notfallfreigabe durch Inhaber/Admin gibt ihn frei.",
        "CART_BLOCKED",
      );
    }
    cart.operational_status = next;
    return ok({ cart: cartView(cart) });
  }),

  tenantRoute("GET", "/api/tenant/pick-tasks/:id", (ctx) => {
    const task = packwagenWorld(ctx).tasks.find((candidate) => candidate.id === ctx.params.id && candidate.tenantId === ctx.tenantId);
    if (!task) throw new HttpError(404, "Pick-Aufgabe nicht gefunden.", "NOT_FOUND");
    return ok(taskView(task));
  }),
];
