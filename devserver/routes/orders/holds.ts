// Order holds: the list with the reasons, setting a hold and releasing it with a note. Both
// changes count as changes of the order (updated_at moves, "order_changed" goes out), so every
// station's queue drops or shows the order again.
import { activeHold, HOLD_REASONS, REASON_NEEDING_NOTE, type OrderHold } from "../../data/orders/holds.js";
import { demoId } from "../../data/ids.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { bodyField, invalidBody, optionalNote } from "./body-fields.js";
import { changeOrder, orderOf } from "./order-changes.js";

function placeHold({ state, tenantId, user, params, body }: TenantContext) {
  const order = orderOf(state, tenantId, params.id);
  const reasonCode = bodyField(body, "reasonCode");
  if (typeof reasonCode !== "string" || !HOLD_REASONS.some((reason) => reason.code === reasonCode)) {
    throw invalidBody("Unbekannter oder fehlender Sperrgrund (reasonCode).");
  }
  const note = optionalNote(body);
  if (reasonCode === REASON_NEEDING_NOTE && note === null) throw invalidBody("Bei „Sonstiges“ ist eine Notiz nötig.");
  if (activeHold(state.data.holds, tenantId, order.record.id)) {
    throw new HttpError(409, "Auftrag ist bereits gesperrt.", "ORDER_ALREADY_ON_HOLD");
  }
  const hold: OrderHold = {
    id: demoId("hold", state.data.holds.length + 1),
    tenantId,
    orderId: order.record.id,
    reasonCode,
    note,
    heldByUserId: user.id,
    heldAt: new Date(state.settings.now()).toISOString(),
    active: true,
    releasedByUserId: null,
    releasedAt: null,
    releaseNote: null,
  };
  state.data.holds.push(hold);
  changeOrder(state, order, () => {}, "held");
  return ok(hold, 201);
}

function releaseHold({ state, tenantId, user, params, body }: TenantContext) {
  const order = orderOf(state, tenantId, params.id);
  const note = optionalNote(body);
  if (note === null) throw invalidBody("Eine Freigabe braucht eine Notiz (note).");
  const hold = activeHold(state.data.holds, tenantId, order.record.id);
  if (!hold) throw new HttpError(409, "Auftrag ist nicht gesperrt.", "ORDER_NOT_ON_HOLD");
  Object.assign(hold, { active: false, releasedByUserId: user.id, releasedAt: new Date(state.settings.now()).toISOString(), releaseNote: note });
  changeOrder(state, order, () => {}, "released");
  return ok(hold);
}

export const HOLD_ROUTES: Route[] = [
  // Newest first; released holds stay listed with `active` false.
  tenantRoute("GET", "/api/orders/holds", ({ state, tenantId }) =>
    ok({
      holds: state.data.holds.filter((hold) => hold.tenantId === tenantId).sort((a, b) => b.heldAt.localeCompare(a.heldAt)),
      reasons: HOLD_REASONS,
    }),
  ),
  tenantRoute("POST", "/api/orders/:id/hold", placeHold),
  tenantRoute("DELETE", "/api/orders/:id/hold", releaseHold),
];
