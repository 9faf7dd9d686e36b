// Delivery notes as one PDF (the file itself, not the JSON envelope). Without `includeShipped` a
// note lists what is still to ship and a fully shipped order is refused; with it (the packing
// slip the station prints right after the label) the ordered quantities, whatever has shipped.
import { makePdf } from "../../data/documents/pdf.js";
import type { DemoOrder, OrderLine, OrderRecord } from "../../data/orders/orders.js";
import { warehousesOfTenant, type Warehouse } from "../../data/warehouses/warehouses.js";
import { HttpError, type Reply } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { bodyField, invalidBody } from "./body-fields.js";
import { orderOf } from "./order-changes.js";

const MAX_ORDERS = 100;
const A4_MM = { widthMm: 210, heightMm: 297 };

const netQuantity = (line: OrderLine) => Math.max(0, line.quantity - (line.cancelled_quantity ?? 0));

/** Quantities per SKU that left with the order's shipments (returns do not count). */
function shippedBySku(record: OrderRecord): Map<string, number> {
  const shipped = new Map<string, number>();
  for (const shipment of record.fulfillments) {
    if (shipment.service === "return") continue;
    for (const product of shipment.package_info?.products ?? []) shipped.set(product.sku, (shipped.get(product.sku) ?? 0) + product.quantity);
  }
  return shipped;
}

/** The lines with the quantity the note lists: ordered, or the remainder still to ship. */
function noteLines(record: OrderRecord, includeShipped: boolean): Array<{ line: OrderLine; quantity: number }> {
  const lines = record.line_items.filter((line) => line.requires_shipping !== false);
  if (includeShipped) return lines.map((line) => ({ line, quantity: netQuantity(line) })).filter((entry) => entry.quantity > 0);
  const shipped = shippedBySku(record);
  return lines
    .map((line) => {
      const already = Math.min(shipped.get(line.sku) ?? 0, netQuantity(line));
      shipped.set(line.sku, (shipped.get(line.sku) ?? 0) - already);
      return { line, quantity: netQuantity(line) - already };
    })
    .filter((entry) => entry.quantity > 0);
}

function addressLines(record: OrderRecord): string[] {
  const address = record.shipping_address;
  const name = address.name || [address.first_name, address.last_name].filter(Boolean).join(" ");
  return [
    address.company,
    name,
    address.address1,
    address.address2,
    `${address.zip ?? address.postal_code ?? ""} ${address.city ?? ""}`.trim(),
    address.country,
  ].filter((text): text is string => typeof text === "string" && text.trim() !== "");
}

function noteText(warehouse: Warehouse, order: DemoOrder, includeShipped: boolean): string[] {
  const { record } = order;
  const lines = noteLines(record, includeShipped);
  if (lines.length === 0) throw new HttpError(409, `Auftrag ${record.order_number ?? record.id} ist bereits vollständig versendet.`, "ORDER_FULLY_SHIPPED");
  return [
    `Lieferschein ${record.order_number ?? record.shop_order_id}`,
    `${warehouse.shipper_name} · ${warehouse.street} · ${warehouse.zip} ${warehouse.city}`,
    "",
    ...addressLines(record),
    "",
    `Bestellt am ${record.created_at.slice(0, 10)} · ${record.shop.name}`,
    ...lines.map(({ line, quantity }) => `${quantity} x ${line.sku}  ${line.title}`),
    "",
  ];
}

function orderIdsOf(body: unknown): string[] {
  const ids = bodyField(body, "orderIds");
  if (!Array.isArray(ids) || ids.length === 0 || ids.length > MAX_ORDERS || !ids.every((id) => typeof id === "string" && id !== "")) {
    throw invalidBody(`orderIds muss eine Liste von 1 bis ${MAX_ORDERS} Auftrags-IDs sein.`);
  }
  return ids;
}

function deliveryNotes({ state, tenantId, body }: TenantContext): Reply {
  const warehouseId = bodyField(body, "warehouseId");
  if (typeof warehouseId !== "string" || warehouseId === "") throw invalidBody("warehouseId fehlt.");
  const includeShipped = bodyField(body, "includeShipped");
  if (includeShipped !== undefined && typeof includeShipped !== "boolean") throw invalidBody("includeShipped muss true oder false sein.");
  const orderIds = orderIdsOf(body);
  const warehouse = warehousesOfTenant(state.data.warehouses, tenantId).find((entry) => entry.id === warehouseId);
  if (!warehouse) throw new HttpError(404, "Lager nicht gefunden.", "WAREHOUSE_NOT_FOUND");
  const text = orderIds.flatMap((id) => noteText(warehouse, orderOf(state, tenantId, id), includeShipped === true));
  const pdf = makePdf({ ...A4_MM, lines: text, fontSize: 11 });
  return { status: 200, headers: { "content-type": "application/pdf", "content-disposition": 'inline; filename="lieferscheine.pdf"' }, body: pdf };
}

export const DELIVERY_NOTE_ROUTES: readonly Route[] = [tenantRoute("POST", "/api/tenant/orders/delivery-notes", deliveryNotes)];
