// Pack overrides: the record a packer leaves when closing an order despite open points. Repeats
// under the same Idempotency-Key get the first answer (the dispatcher's replay), so one intended
// override is stored once. Tests read what arrived through /__sim/pack-overrides.
import { packOverridesOf, type OverridePoint } from "../../data/packing/pack-overrides.js";
import { HttpError, ok } from "../../http/reply.js";
import { publicRoute, tenantRoute, type Route } from "../../http/router.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";
import { orderOf } from "../orders/order-changes.js";

const MAX_POINTS = 20;
const MAX_LABEL_LENGTH = 300;
const MAX_TEXT_LENGTH = 1000;

function text(value: unknown, field: string, max: number): string {
  if (typeof value !== "string" || value.trim() === "") throw invalidBody(`${field} fehlt.`);
  const trimmed = value.trim();
  if (trimmed.length > max) throw invalidBody(`${field} ist zu lang (höchstens ${max} Zeichen).`);
  return trimmed;
}

function readPoint(raw: unknown, index: number): OverridePoint {
  if (typeof raw !== "object" || raw === null || Array.isArray(raw)) throw invalidBody(`points[${index}] ist kein Objekt.`);
  const point = raw as Record<string, unknown>;
  const read = { code: text(point.code, `points[${index}].code`, 64), label: text(point.label, `points[${index}].label`, MAX_LABEL_LENGTH) };
  return point.customs === true ? { ...read, customs: true } : read;
}

function readPoints(body: unknown): OverridePoint[] {
  const points = bodyField(body, "points");
  if (!Array.isArray(points)) throw invalidBody("points muss eine Liste sein.");
  if (points.length > MAX_POINTS) throw invalidBody(`Höchstens ${MAX_POINTS} Punkte.`);
  return points.map(readPoint);
}

function optionalText(body: unknown, field: string): string | null {
  const value = bodyField(body, field);
  if (value === undefined || value === null) return null;
  if (typeof value !== "string") throw invalidBody(`${field} muss Text sein.`);
  return value.trim() === "" ? null : text(value, field, MAX_TEXT_LENGTH);
}

export const PACK_OVERRIDE_ROUTES: Route[] = [
  tenantRoute("POST", "/api/orders/:id/pack-overrides", ({ state, tenantId, user, params, body }) => {
    const order = orderOf(state, tenantId, params.id);
    const points = readPoints(body);
    const reason = text(bodyField(body, "reason"), "reason", MAX_TEXT_LENGTH);
    const note = optionalText(body, "note");
    const list = packOverridesOf(state.data);
    const override = {
      id: `pack-override-${list.length + 1}`,
      tenantId,
      orderId: order.record.id,
      points,
      reason,
      note,
      userId: user.id,
      createdAt: new Date(state.settings.now()).toISOString(),
    };
    list.push(override);
    return ok({ override }, 201);
  }),
];

export const PACK_OVERRIDE_SIM_ROUTES: Route[] = [
  publicRoute("GET", "/__sim/pack-overrides", ({ state, query }) => {
    const orderId = query.get("orderId");
    if (orderId !== null && orderId.trim() === "") throw new HttpError(422, "orderId must not be blank", "INVALID_REQUEST");
    return ok({ overrides: packOverridesOf(state.data).filter((entry) => orderId === null || entry.orderId === orderId) });
  }),
];
