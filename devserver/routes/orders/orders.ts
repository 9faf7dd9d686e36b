// Orders: the list with its filters, the detail, and the changes the station makes (address,
// status after a label, notes); with them the shops, holds and pack skips. Routes with a fixed
// segment after /api/orders/ (holds, pack-skips) are listed first, or "/api/orders/:id" takes
// their requests.
import type { NoteAttribute, OrderRecord } from "../../data/orders/orders.js";
import { warehousesOfTenant } from "../../data/warehouses/warehouses.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { HOLD_ROUTES } from "./holds.js";
import { changeOrder, orderOf } from "./order-changes.js";
import { pageOf } from "../../http/query.js";
import { listRow, parseOrderQuery, selectOrders } from "./order-list.js";
import { PACK_SKIP_ROUTES } from "./pack-skips.js";
import { SHOP_ROUTES } from "./shops.js";

const ORDER_STATUSES = new Set(["PENDING", "PENDING_PAYMENT", "COMPLETED", "CANCELLED", "REFUNDED", "UNSPECIFIED"]);
const FULFILLMENT_STATUSES = new Set(["UNSHIPPED", "PARTIALLY_SHIPPED", "SHIPPED", "FULFILLED", "RETURNED", "UNFULFILLED"]);
const MAX_NOTE_LENGTH = 2000;

const invalidBody = (message: string) => new HttpError(422, message, "VALIDATION_ERROR");

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function noteText(value: unknown, field: string): string {
  const text = typeof value === "string" ? value.trim() : "";
  if (text === "") throw invalidBody(`${field} fehlt.`);
  if (text.length > MAX_NOTE_LENGTH) throw invalidBody(`${field} ist zu lang (höchstens ${MAX_NOTE_LENGTH} Zeichen).`);
  return text;
}

/** The fields a PATCH may change, each checked; a note entry is added to the order's notes. */
const PATCHABLE: Record<string, (value: unknown, record: OrderRecord) => void> = {
  shipping_address(value, record) {
    if (!isObject(value)) throw invalidBody("shipping_address muss ein Objekt sein.");
    record.shipping_address = value;
  },
  status(value, record) {
    if (typeof value !== "string" || !ORDER_STATUSES.has(value)) throw invalidBody("Unbekannter status.");
    record.status = value;
  },
  fulfillment_status(value, record) {
    if (typeof value !== "string" || !FULFILLMENT_STATUSES.has(value)) throw invalidBody("Unbekannter fulfillment_status.");
    record.fulfillment_status = value;
  },
  note_attributes(value, record) {
    if (!Array.isArray(value) || value.length === 0) throw invalidBody("note_attributes muss Einträge haben.");
    const notes: NoteAttribute[] = value.map((entry) => {
      if (!isObject(entry)) throw invalidBody("Jeder Eintrag in note_attributes braucht name und value.");
      return { name: noteText(entry.name, "name"), value: typeof entry.value === "string" ? noteText(entry.value, "value") : entry.value };
    });
    record.note_attributes = [...record.note_attributes, ...notes];
  },
};

function patchOrder({ state, tenantId, role, params, body }: TenantContext) {
  if (role !== "owner" && role !== "admin") {
    throw new HttpError(403, "Nur Inhaber und Admins dürfen Aufträge ändern.", "FORBIDDEN");
  }
  const order = orderOf(state, tenantId, params.id);
  if (!isObject(body) || Object.keys(body).length === 0) throw invalidBody("Keine Änderung angegeben.");
  const unknown = Object.keys(body).filter((field) => !(field in PATCHABLE));
  if (unknown.length > 0) throw invalidBody(`Nicht änderbar: ${unknown.join(", ")}.`);
  // Everything is checked on a copy first, so a refused body changes nothing.
  const draft: OrderRecord = structuredClone(order.record);
  for (const [field, value] of Object.entries(body)) PATCHABLE[field](value, draft);
  return ok(changeOrder(state, order, (record) => Object.assign(record, draft)));
}

export const ORDER_ROUTES: Route[] = [
  ...HOLD_ROUTES,
  ...PACK_SKIP_ROUTES,
  ...SHOP_ROUTES,
  tenantRoute("GET", "/api/orders", ({ state, tenantId, query }) => {
    const filters = parseOrderQuery(query);
    const { warehouseId, variantId } = filters;
    const variant = variantId === null ? undefined : state.data.catalogue.variants.find((v) => v.id === variantId && v.tenant_id === tenantId);
    filters.variantSku = variant?.sku.toLowerCase() ?? null;
    if (warehouseId !== null && !warehousesOfTenant(state.data.warehouses, tenantId).some((w) => w.id === warehouseId)) {
      throw new HttpError(404, "Lager nicht gefunden.", "WAREHOUSE_NOT_FOUND");
    }
    const { rows, pagination } = pageOf(selectOrders(state.data.orders, tenantId, filters), filters);
    return ok({ orders: rows.map((order) => listRow(order, warehouseId)), pagination });
  }),

  tenantRoute("GET", "/api/orders/:id", ({ state, tenantId, params }) => ok(orderOf(state, tenantId, params.id).record)),

  tenantRoute("PATCH", "/api/orders/:id", patchOrder),

  // An additive note that every packer may write (the PATCH is for owners and admins).
  tenantRoute("POST", "/api/orders/:id/pack-reason", ({ state, tenantId, params, body }) => {
    const order = orderOf(state, tenantId, params.id);
    const reason = noteText(isObject(body) ? body.reason : undefined, "reason");
    return ok(changeOrder(state, order, (record) => record.note_attributes.push({ name: "pack_reason", value: reason })));
  }),
];
