// Every change to an order goes through here: the server clock moves `updated_at` (the watermark
// of the station's delta loading) and the tenant's stations hear "order_changed".
import type { DemoOrder, OrderRecord } from "../../data/orders/orders.js";
import { findOrder } from "../../data/orders/orders.js";
import { HttpError } from "../../http/reply.js";
import type { DevState } from "../../state.js";

export function orderOf(state: DevState, tenantId: string, id: string): DemoOrder {
  const order = findOrder(state.data.orders, tenantId, id);
  if (!order) throw new HttpError(404, "Auftrag nicht gefunden.", "ORDER_NOT_FOUND");
  return order;
}

export function changeOrder(state: DevState, order: DemoOrder, change: (record: OrderRecord) => void, action = "updated"): OrderRecord {
  change(order.record);
  order.record.updated_at = new Date(state.settings.now()).toISOString();
  state.emitEvent("order_changed", { entityId: order.record.id, action }, { tenantId: order.tenantId });
  return order.record;
}
