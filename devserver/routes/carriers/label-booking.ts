// What every label booking shares: the order must be open for a label, the warehouse must be the
// tenant's, and a booked label becomes a fulfilment of the order (announced as "order_changed")
// and a counted booking.
import { labelBookingsOf } from "../../data/carriers/label-bookings.js";
import { activeHold } from "../../data/orders/holds.js";
import type { DemoOrder, OrderLine, OrderRecord, Shipment } from "../../data/orders/orders.js";
import { warehousesOfTenant, type Warehouse } from "../../data/warehouses/warehouses.js";
import { HttpError } from "../../http/reply.js";
import type { DevState } from "../../state.js";
import { changeOrder, orderOf } from "../orders/order-changes.js";

export const invalidLabelBody = (message: string) => new HttpError(400, message, "VALIDATION_ERROR");

const CLOSED_STATUSES = new Set(["CANCELLED", "REFUNDED"]);
const SHIPPED_STATUSES = new Set(["SHIPPED", "FULFILLED"]);

function shippedByAmazon(record: OrderRecord): boolean {
  const woo = record.integration_meta.woocommerce;
  return typeof woo === "object" && woo !== null && (woo as Record<string, unknown>)._wpla_amazon_fulfillment_channel === "AFN";
}

/** The tenant's order, refused when it may get no label: held, cancelled, shipped by Amazon or already shipped. */
export function labelableOrder(state: DevState, tenantId: string, id: string): DemoOrder {
  const order = orderOf(state, tenantId, id);
  const { record } = order;
  if (activeHold(state.data.holds, tenantId, record.id)) throw new HttpError(409, "Auftrag ist gesperrt — kein Label.", "ORDER_ON_HOLD");
  if (CLOSED_STATUSES.has(record.status)) throw new HttpError(409, "Auftrag ist storniert oder erstattet — kein Label.", "ORDER_CANCELLED");
  if (shippedByAmazon(record)) throw new HttpError(409, "Amazon versendet diesen Auftrag selbst — kein Label.", "ORDER_FULFILLED_BY_AMAZON");
  if (SHIPPED_STATUSES.has(record.fulfillment_status) || record.status === "COMPLETED") {
    throw new HttpError(409, "Auftrag ist bereits vollständig versendet.", "ORDER_ALREADY_SHIPPED");
  }
  return order;
}

export function tenantWarehouse(state: DevState, tenantId: string, id: unknown, field: string): Warehouse {
  if (typeof id !== "string" || id.trim() === "") throw invalidLabelBody(`${field} fehlt.`);
  const warehouse = warehousesOfTenant(state.data.warehouses, tenantId).find((entry) => entry.id === id);
  if (!warehouse) throw new HttpError(404, "Lager nicht gefunden.", "WAREHOUSE_NOT_FOUND");
  return warehouse;
}

/** Lines that ship (tips and lines without shipping left out). */
const shipsGoods = (line: OrderLine) => line.requires_shipping && line.sku !== "";
const netQty = (line: OrderLine) => Math.max(0, line.quantity - (line.cancelled_quantity ?? 0));

/** Per shippable line: what is still to ship after the fulfilments so far (matched by SKU). */
export function openQuantities(record: OrderRecord): Map<OrderLine, number> {
  const shipped = new Map<string, number>();
  for (const shipment of record.fulfillments) {
    for (const item of shipment.package_info.products) shipped.set(item.sku, (shipped.get(item.sku) ?? 0) + item.quantity);
  }
  const open = new Map<OrderLine, number>();
  for (const line of record.line_items.filter(shipsGoods)) {
    const already = Math.min(netQty(line), shipped.get(line.sku) ?? 0);
    shipped.set(line.sku, (shipped.get(line.sku) ?? 0) - already);
    open.set(line, netQty(line) - already);
  }
  return open;
}

export interface ShippedItem {
  sku: string;
  quantity: number;
  title: string;
  variant_id?: string;
}

/** A stored shipment as the detail shape lists it, with the label and its format. */
export type LabelShipment = Shipment & { label_format: string; carrier: string };

export interface BookedLabel {
  carrier: string;
  route: "shipping-labels" | "dhl-labels";
  trackingNumber: string;
  /** Base64; "" when the carrier returned no label. */
  labelData: string;
  labelFormat: "PDF" | "PNG" | "ZPL2";
  items: ShippedItem[];
  /** DHL closes the order itself; the generic contract leaves that to the station. */
  close: boolean;
}

/** Writes the shipment to the order, counts the booking and announces the change. */
export function recordLabel(state: DevState, order: DemoOrder, booked: BookedLabel): LabelShipment {
  const at = new Date(state.settings.now()).toISOString();
  const record = order.record;
  const shipment: LabelShipment = {
    id: `shp-${record.id.slice(-6)}-${record.fulfillments.length + 1}`,
    tracking_number: booked.trackingNumber,
    tracking_numbers: [booked.trackingNumber],
    package_info: { products: booked.items, label_required: booked.labelData === "" },
    label_data: booked.labelData,
    label_format: booked.labelFormat,
    carrier: booked.carrier,
    service: booked.carrier,
    shipped_at: at,
    created_at: at,
  };
  labelBookingsOf(state.data).bookings.push({
    orderId: record.id,
    tenantId: order.tenantId,
    carrier: booked.carrier,
    trackingNumber: booked.trackingNumber,
    route: booked.route,
    withLabel: booked.labelData !== "",
    at,
  });
  const complete =
    booked.close && [...openQuantities({ ...record, fulfillments: [...record.fulfillments, shipment] }).values()].every((quantity) => quantity === 0);
  changeOrder(
    state,
    order,
    (changed) => {
      changed.fulfillments.push(shipment);
      if (!booked.close) return;
      changed.fulfillment_status = complete ? "SHIPPED" : "PARTIALLY_SHIPPED";
      if (!complete) return;
      changed.status = "COMPLETED";
      changed.shipped_at = at;
    },
    complete ? "shipped" : "updated",
  );
  return shipment;
}
