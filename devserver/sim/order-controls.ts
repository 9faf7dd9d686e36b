// Order test controls: synthetic open orders for load tests, and a burst of order changes
// (each one moves `updated_at` and is announced, as a change at another station would be), which
// may also ship or cancel the orders, or put a new line in front of theirs, behind the stations' backs.
import { lineOf } from "../data/orders/orders.js";
import { addSyntheticOrders } from "../data/orders/synthetic-orders.js";
import { DEMO_TENANT_ID } from "../data/session/tenants.js";
import { HttpError, ok } from "../http/reply.js";
import { publicRoute, type Route } from "../http/router.js";
import { changeOrder } from "../routes/orders/order-changes.js";
import { objectBody, positiveInteger } from "./control-body.js";
import { PACK_ORDER_SIM_ROUTES } from "./pack-order-controls.js";

const MAX_ORDERS = 50_000;

function countOf(value: unknown): number | undefined {
  const count = positiveInteger(value, "count");
  if (count !== undefined && count > MAX_ORDERS) throw new HttpError(422, `count must be at most ${MAX_ORDERS}`, "INVALID_REQUEST");
  return count;
}

/** `prependLine`: a demo article by SKU with its quantity, put in front of the order's lines. */
function addedLineOf(value: unknown): { sku: string; qty: number } | null {
  if (value === undefined) return null;
  const line = objectBody(value);
  if (typeof line.sku !== "string" || !Number.isInteger(line.qty) || (line.qty as number) < 1) {
    throw new HttpError(422, "prependLine must be { sku, qty }", "INVALID_REQUEST");
  }
  return { sku: line.sku, qty: line.qty as number };
}

export const ORDER_SIM_ROUTES: Route[] = [
  ...PACK_ORDER_SIM_ROUTES,

  publicRoute("POST", "/__sim/orders/seed", ({ state, body }) => {
    const input = objectBody(body);
    const count = countOf(input.count);
    if (count === undefined) throw new HttpError(422, "count is required", "INVALID_REQUEST");
    const started = performance.now();
    const orders = addSyntheticOrders(state.data, count, state.settings.now(), input.replace === true);
    return ok({
      added: orders.length,
      firstId: orders[0].record.id,
      total: state.data.orders.filter((order) => order.tenantId === DEMO_TENANT_ID).length,
      buildMs: Math.round(performance.now() - started),
    });
  }),

  publicRoute("POST", "/__sim/orders/touch", ({ state, body }) => {
    const input = objectBody(body);
    const count = countOf(input.count);
    const ids = input.ids;
    if (ids !== undefined && (!Array.isArray(ids) || !ids.every((id) => typeof id === "string"))) {
      throw new HttpError(422, "ids must be a list of order ids", "INVALID_REQUEST");
    }
    if ((count === undefined) === (ids === undefined)) throw new HttpError(422, "give either count or ids", "INVALID_REQUEST");
    const ship = input.ship === true;
    const cancel = input.cancel === true;
    if (ship && cancel) throw new HttpError(422, "give ship or cancel, not both", "INVALID_REQUEST");
    const added = addedLineOf(input.prependLine);
    const wanted = ids === undefined ? null : new Set(ids as string[]);
    const open = state.data.orders.filter((order) => order.tenantId === DEMO_TENANT_ID && order.record.status === "PENDING");
    const targets = wanted ? state.data.orders.filter((order) => wanted.has(order.record.id)) : open.slice(0, count);
    if (wanted && targets.length !== wanted.size) throw new HttpError(404, "unknown order id", "ORDER_NOT_FOUND");
    for (const order of targets) {
      changeOrder(
        state,
        order,
        (record) => {
          if (ship) {
            record.status = "COMPLETED";
            record.fulfillment_status = "SHIPPED";
          } else if (cancel) {
            // Cancelled in the shop: nothing left the house.
            record.status = "CANCELLED";
          }
          if (added) {
            const shop = state.data.shops.find((candidate) => candidate.id === record.shop_id);
            if (!shop) throw new HttpError(422, "the order has no demo shop", "INVALID_REQUEST");
            const line = lineOf(shop, 0, 0, added);
            record.line_items = [{ ...line, id: `added-${record.line_items.length + 1}` }, ...record.line_items];
          }
        },
        ship ? "shipped" : cancel ? "cancelled" : "updated",
      );
    }
    return ok({ changed: targets.map((order) => order.record.id) });
  }),
];
