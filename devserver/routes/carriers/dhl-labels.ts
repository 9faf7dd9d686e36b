// DHL's own label contract: packages with products, centimetres, the DHL account and sender taken
// from the warehouse; the booking closes the order (SHIPPED, or PARTIALLY_SHIPPED for a subset).
// With ?validate=true the same body is a dry run that only checks the address.
import { nextTrackingNumber, takeLabelOmission } from "../../data/carriers/label-bookings.js";
import { dhlZplLabel, pdfLabel, returnPdfLabel, type LabelFacts } from "../../data/carriers/label-documents.js";
import type { DemoOrder, OrderLine } from "../../data/orders/orders.js";
import { HttpError, jsonReply, ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";
import type { DevState } from "../../state.js";
import { bodyField } from "../orders/body-fields.js";
import { orderOf } from "../orders/order-changes.js";
import { dhlAddressMessages, recipientCountry } from "./dhl-address.js";
import { invalidLabelBody, labelableOrder, openQuantities, recordLabel, tenantWarehouse, type ShippedItem } from "./label-booking.js";

const EU = new Set("AT BE BG CY CZ DK EE ES FI FR GR HR HU IE IT LT LU LV MT NL PL PT RO SE SI SK".split(" "));
const ALLOWED: Record<"home" | "eu" | "world", { codes: string[]; fallback: string }> = {
  home: { codes: ["V62KP", "V01PAK", "V62WP"], fallback: "V62KP" },
  eu: { codes: ["V53WPAK", "V54EPAK", "V66WPI"], fallback: "V53WPAK" },
  world: { codes: ["V53WPAK", "V66WPI"], fallback: "V53WPAK" },
};

/** A product the destination does not allow is replaced by its default, as the real server does. */
function dhlProduct(requested: unknown, country: string): string {
  const { codes, fallback } = ALLOWED[country === "DE" ? "home" : EU.has(country) ? "eu" : "world"];
  return typeof requested === "string" && codes.includes(requested.trim()) ? requested.trim() : fallback;
}

const record = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};

interface DhlRequest {
  warehouseId: unknown;
  products: Array<Record<string, unknown>>;
  weightG: number | null;
  settings: Record<string, unknown>;
}

function readRequest(body: unknown): DhlRequest {
  const packages = bodyField(body, "packagesWithProducts");
  if (!Array.isArray(packages) || packages.length !== 1) throw invalidLabelBody("packagesWithProducts muss genau ein Paket enthalten.");
  const parcel = record(packages[0]);
  if (!Array.isArray(parcel.products) || parcel.products.length === 0) throw invalidLabelBody("Das Paket enthält keine Artikel.");
  const weight = parcel.weight;
  if (weight !== undefined && !(typeof weight === "number" && weight > 0)) throw invalidLabelBody("weight muss eine Grammzahl über 0 sein.");
  return {
    warehouseId: record(bodyField(body, "selectedWarehouse")).id,
    products: parcel.products.map(record),
    weightG: weight ?? null,
    settings: record(bodyField(body, "labelSettings")),
  };
}

/** The products matched to the order's open lines (by variant id, then SKU); more than is open is refused. */
function shippedItems(order: DemoOrder, products: Array<Record<string, unknown>>): ShippedItem[] {
  const open = openQuantities(order.record);
  const lines = [...open.keys()];
  return products.map((product) => {
    const quantity = product.quantity;
    if (typeof quantity !== "number" || !Number.isInteger(quantity) || quantity < 1) throw invalidLabelBody("quantity muss eine ganze Zahl ab 1 sein.");
    const line: OrderLine | undefined =
      lines.find((entry) => product.variant_id !== undefined && entry.variant_id === product.variant_id) ?? lines.find((entry) => entry.sku === product.sku);
    if (!line) throw new HttpError(422, `Artikel ${String(product.sku ?? product.title)} gehört nicht zum Auftrag.`, "UNKNOWN_ORDER_LINE");
    const left = open.get(line) ?? 0;
    if (quantity > left) throw new HttpError(409, `Von ${line.sku} sind nur noch ${left} offen.`, "QUANTITY_EXCEEDS_OPEN");
    open.set(line, left - quantity);
    return { sku: line.sku, quantity, title: line.title, ...(line.variant_id ? { variant_id: line.variant_id } : {}) };
  });
}

function bookDhl(state: DevState, tenantId: string, orderId: string, body: unknown) {
  const order = labelableOrder(state, tenantId, orderId);
  const request = readRequest(body);
  const warehouse = tenantWarehouse(state, tenantId, request.warehouseId, "selectedWarehouse.id");
  const address = order.record.shipping_address;
  const messages = dhlAddressMessages(address);
  if (messages.length > 0) throw new HttpError(422, `DHL lehnt die Adresse ab: ${messages.join(" ")}`, "DHL_ADDRESS_INVALID", { messages });
  const stock = order.stockLevels[warehouse.id];
  if (bodyField(body, "confirmStockIssues") !== true && stock !== undefined && stock !== "pickable") {
    throw new HttpError(409, "Bestandsprüfung: nicht genug Bestand im Lager — bitte bestätigen.", "STOCK_ISSUES_REQUIRE_CONFIRMATION");
  }
  const items = shippedItems(order, request.products);
  const lineGrams = items.reduce((sum, item) => sum + (order.record.line_items.find((line) => line.sku === item.sku)?.grams ?? 0) * item.quantity, 0);
  const weightG = request.weightG ?? lineGrams;
  const trackingNumber = nextTrackingNumber(state.data, "dhl");
  const facts: LabelFacts = {
    carrier: "dhl",
    trackingNumber,
    product: dhlProduct(request.settings.serviceType, recipientCountry(address) ?? "DE"),
    orderNumber: order.record.order_number ?? order.record.shop_order_id,
    recipient: address,
    sender: `${warehouse.shipper_name}, ${warehouse.city}`,
    weightKg: weightG > 0 ? Math.round(weightG) / 1000 : null,
  };
  const zpl = request.settings.docFormat === "ZPL2";
  const labelData = takeLabelOmission(state.data, "dhl") ? "" : zpl ? dhlZplLabel(facts) : pdfLabel(facts);
  recordLabel(state, order, { carrier: "dhl", route: "dhl-labels", trackingNumber, labelData, labelFormat: zpl ? "ZPL2" : "PDF", items, close: true });
  // OTTO requires a return label with every parcel, asked for or not.
  const withReturn = request.settings.includeReturnLabel === true || order.record.shop_type === "otto";
  const returnTracking = `${trackingNumber}R`;
  return {
    shipping_labels: [{ tracking_number: trackingNumber, label_data: labelData, label_format: zpl ? "ZPL2" : "PDF" }],
    ...(withReturn
      ? { return_labels: [{ tracking_number: returnTracking, label_data: returnPdfLabel({ ...facts, trackingNumber: returnTracking }), label_format: "PDF" }] }
      : {}),
  };
}

export const DHL_LABEL_ROUTES: Route[] = [
  tenantRoute("POST", "/api/orders/:id/dhl-labels", ({ state, tenantId, params, query, body }) => {
    if (query.get("validate") === "true") {
      const order = orderOf(state, tenantId, params.id);
      tenantWarehouse(state, tenantId, record(bodyField(body, "selectedWarehouse")).id, "selectedWarehouse.id");
      const messages = dhlAddressMessages(order.record.shipping_address);
      return ok({ valid: messages.length === 0, messages, provider: "dhl-parcel-de" });
    }
    return jsonReply(201, { success: true, data: bookDhl(state, tenantId, params.id, body) });
  }),
];
