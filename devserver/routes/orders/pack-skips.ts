// Pack skips: counted per order over the last 30 days; a packer records one when passing an
// order over. A skip is not a change of the order itself.
import { skipCounts } from "../../data/orders/pack-skips.js";
import { ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";
import { bodyField, invalidBody, optionalNote } from "./body-fields.js";
import { orderOf } from "./order-changes.js";

export const PACK_SKIP_ROUTES: Route[] = [
  tenantRoute("GET", "/api/orders/pack-skips", ({ state, tenantId }) => ok({ skips: skipCounts(state.data.packSkips, tenantId, state.settings.now()) })),

  tenantRoute("POST", "/api/orders/pack-skips", ({ state, tenantId, user, body }) => {
    const orderId = bodyField(body, "orderId");
    if (typeof orderId !== "string" || orderId.trim() === "") throw invalidBody("orderId fehlt.");
    const note = optionalNote(body);
    const order = orderOf(state, tenantId, orderId.trim());
    const now = state.settings.now();
    state.data.packSkips.push({ tenantId, orderId: order.record.id, userId: user.id, note, skippedAt: new Date(now).toISOString() });
    const count = skipCounts(state.data.packSkips, tenantId, now).find((entry) => entry.orderId === order.record.id)!;
    return ok(count, 201);
  }),
];
