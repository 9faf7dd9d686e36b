// The checked emergency release of a pack cart bound to a cancelled wave: owners and admins read
// the server's safety preview, then release with the scanned barcode, the confirmation that the cart
// is physically empty and a reason. The release checks all of it again, frees the cart and records
// who did it and why; it never books stock.
import { emergencyPreview } from "../../data/packwagen/emergency-preview.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";
import { cartOf, packwagenWorld, taskOfCart } from "./packwagen-access.js";

const REASON_MIN = 3;
const REASON_MAX = 500;

function requireOwnerOrAdmin(ctx: TenantContext): void {
  if (ctx.role !== "owner" && ctx.role !== "admin") {
    throw new HttpError(403, "Nur Inhaber oder Admins dürfen Packwagen notfallfreigeben.", "FORBIDDEN");
  }
}

function previewOf(ctx: TenantContext) {
  requireOwnerOrAdmin(ctx);
  const cart = cartOf(ctx, ctx.params.cartId);
  return { cart, preview: emergencyPreview(cart, taskOfCart(ctx, cart), ctx.state.data.orders) };
}

function trimmedText(body: unknown, field: string): string {
  const value = bodyField(body, field);
  return typeof value === "string" ? value.trim() : "";
}

export const EMERGENCY_RELEASE_ROUTES: Route[] = [
  tenantRoute("GET", "/api/tenant/packwagen/:cartId/emergency-release", (ctx) => ok(previewOf(ctx).preview)),

  tenantRoute("POST", "/api/tenant/packwagen/:cartId/emergency-release", (ctx) => {
    const { cart, preview } = previewOf(ctx);
    if (trimmedText(ctx.body, "barcode") !== cart.barcode) throw invalidBody("Der gescannte Barcode gehört nicht zu diesem Packwagen.");
    if (bodyField(ctx.body, "physicalEmptyConfirmed") !== true) throw invalidBody("Bestätigung fehlt, dass der Packwagen physisch leer ist.");
    const reason = trimmedText(ctx.body, "reason");
    if (reason.length < REASON_MIN || reason.length > REASON_MAX) throw invalidBody(`Grund muss ${REASON_MIN} bis ${REASON_MAX} Zeichen haben.`);
    if (!preview.canRelease) {
      const messages = preview.blockers.map((blocker) => blocker.message).join(" ");
      throw new HttpError(409, `Notfallfreigabe gesperrt: ${messages}`, "EMERGENCY_RELEASE_BLOCKED", { blockers: preview.blockers });
    }
    cart.operational_status = "free";
    const affectedOrderCount = preview.affectedOrders.length;
    packwagenWorld(ctx).emergencyReleases.push({
      cartId: cart.id,
      taskId: cart.taskId,
      userId: ctx.user.id,
      reason,
      affectedOrderCount,
      releasedAt: new Date(ctx.state.settings.now()).toISOString(),
    });
    return ok({ cartId: cart.id, status: cart.operational_status, affectedOrderCount });
  }),
];
