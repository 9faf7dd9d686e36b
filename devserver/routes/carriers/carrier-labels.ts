// Carrier accounts, order labels (generic and DHL), DHL address dry run, Pakajo tariffs, and the
// test controls of label bookings.
import { carrierAccountsOf, findCarrierAccount } from "../../data/carriers/carrier-accounts.js";
import { labelBookingsOf, nextTrackingNumber, takeLabelOmission } from "../../data/carriers/label-bookings.js";
import { pdfLabel, pngLabel, returnPdfLabel, type LabelFacts } from "../../data/carriers/label-documents.js";
import { cheapestTariff, tariffsFor } from "../../data/carriers/pakajo-tariffs.js";
import type { DemoOrder } from "../../data/orders/orders.js";
import { HttpError, jsonReply, ok } from "../../http/reply.js";
import { publicRoute, tenantRoute, type Route } from "../../http/router.js";
import { objectBody } from "../../sim/control-body.js";
import type { DevState } from "../../state.js";
import { bodyField } from "../orders/body-fields.js";
import { recipientCountry } from "./dhl-address.js";
import { DHL_LABEL_ROUTES } from "./dhl-labels.js";
import { invalidLabelBody, labelableOrder, openQuantities, recordLabel, tenantWarehouse, type ShippedItem } from "./label-booking.js";
import { SHIPPING_OPTION_ROUTES } from "./shipping-options.js";

const GLS_PRODUCTS = new Set(["PARCEL", "EXPRESS", "FREIGHT", "PHARMA", "PHARMAPLUS"]);

function text(body: unknown, field: string): string {
  const value = bodyField(body, field);
  if (typeof value !== "string" || value.trim() === "") throw invalidLabelBody(`${field} fehlt.`);
  return value.trim();
}

function weightKgOf(body: unknown): number | null {
  const value = bodyField(body, "weight_kg");
  if (value === undefined || value === null) return null;
  if (typeof value !== "number" || !(value > 0)) throw invalidLabelBody("weight_kg muss über 0 liegen.");
  return value;
}

/** Pakajo books the chosen tariff, else the cheapest of the category; with neither it books a shipment without label. */
function pakajoProduct(body: unknown, weightKg: number | null, abroad: boolean): { name: string } | null {
  const id = bodyField(body, "shipping_product_id");
  const category = bodyField(body, "produktcode");
  if (id === undefined && category === undefined) return null;
  if (weightKg === null) throw new HttpError(422, "Pakajo braucht ein Gewicht.", "WEIGHT_REQUIRED");
  const request = { weightG: Math.round(weightKg * 1000), abroad, category: typeof category === "number" ? category : null };
  const fitting = tariffsFor(request);
  const tariff = id === undefined ? cheapestTariff(fitting, request) : fitting.find((entry) => entry.id === id);
  if (!tariff) throw new HttpError(422, `Pakajo-Tarif ${String(id ?? "")} passt nicht zu dieser Sendung.`, "PAKAJO_PRODUCT_INVALID");
  return tariff;
}

function openItems(order: DemoOrder): ShippedItem[] {
  const items = [...openQuantities(order.record)]
    .filter(([, quantity]) => quantity > 0)
    .map(([line, quantity]) => ({ sku: line.sku, quantity, title: line.title }));
  if (items.length === 0) throw new HttpError(409, "Auftrag ist bereits vollständig versendet.", "ORDER_ALREADY_SHIPPED");
  return items;
}

function bookGeneric(state: DevState, tenantId: string, orderId: string, body: unknown) {
  const order = labelableOrder(state, tenantId, orderId);
  const carrier = text(body, "carrier_code").toLowerCase();
  const account = findCarrierAccount(tenantId, text(body, "credential_id"));
  if (!account || account.carrierCode !== carrier)
    throw new HttpError(404, `Kein ${carrier.toUpperCase()}-Zugang mit dieser ID.`, "CARRIER_CREDENTIAL_NOT_FOUND");
  if (!account.isActive) throw new HttpError(409, `${account.title} ist deaktiviert.`, "CARRIER_CREDENTIAL_INACTIVE");
  const warehouse = tenantWarehouse(state, tenantId, bodyField(body, "warehouse_id"), "warehouse_id");
  const weightKg = weightKgOf(body);
  const service = bodyField(body, "carrier_service");
  if (carrier === "gls" && service !== undefined && !GLS_PRODUCTS.has(String(service))) throw invalidLabelBody(`GLS-Produkt ${String(service)} gibt es nicht.`);
  const address = order.record.shipping_address;
  const pakajo = carrier === "pakajo" ? pakajoProduct(body, weightKg, (recipientCountry(address) ?? "DE") !== "DE") : null;
  const items = openItems(order);
  const trackingNumber = nextTrackingNumber(state.data, carrier);
  const facts: LabelFacts = {
    carrier,
    trackingNumber,
    product: pakajo?.name ?? (typeof service === "string" ? service : "Standard"),
    orderNumber: order.record.order_number ?? order.record.shop_order_id,
    recipient: address,
    sender: `${warehouse.shipper_name}, ${warehouse.city}`,
    weightKg,
  };
  // Pakajo without product creates the shipment but no label, like the armed test switch.
  const withoutLabel = takeLabelOmission(state.data, carrier) || (carrier === "pakajo" && pakajo === null);
  const image = carrier === "pakajo";
  const labelBase64 = withoutLabel ? "" : image ? pngLabel(facts) : pdfLabel(facts);
  const fulfillment = recordLabel(state, order, {
    carrier,
    route: "shipping-labels",
    trackingNumber,
    labelData: labelBase64,
    labelFormat: image ? "PNG" : "PDF",
    items,
    close: false,
  });
  // OTTO requires a return label of its contract carrier with every parcel.
  const returnTracking = `${trackingNumber}R`;
  const returnLabel =
    order.record.shop_type === "otto"
      ? { trackingNumber: returnTracking, labelBase64: returnPdfLabel({ ...facts, carrier: "hermes", trackingNumber: returnTracking }), carrier: "hermes" }
      : undefined;
  return { success: true, trackingNumber, labelBase64: labelBase64 || null, fulfillment, carrier, ...(returnLabel ? { returnLabel } : {}) };
}

export const CARRIER_LABEL_ROUTES: readonly Route[] = [
  tenantRoute("GET", "/api/carrier-credentials", ({ state, tenantId, query }) => {
    const warehouse = tenantWarehouse(state, tenantId, query.get("warehouse_id"), "warehouse_id");
    return ok(carrierAccountsOf(tenantId, warehouse.id).map(({ id, carrierCode, title, isActive }) => ({ id, carrierCode, title, isActive })));
  }),
  // The generic contract answers without data envelope.
  tenantRoute("POST", "/api/orders/:id/shipping-labels", ({ state, tenantId, params, body }) => jsonReply(201, bookGeneric(state, tenantId, params.id, body))),
  ...DHL_LABEL_ROUTES,
  ...SHIPPING_OPTION_ROUTES,
];

export const CARRIER_LABEL_SIM_ROUTES: Route[] = [
  /** The bookings since the last reset (of one order with ?orderId=), with their count. */
  publicRoute("GET", "/__sim/carriers/bookings", ({ state, query }) => {
    const orderId = query.get("orderId");
    const bookings = labelBookingsOf(state.data).bookings.filter((booking) => orderId === null || booking.orderId === orderId);
    return ok({ count: bookings.length, bookings });
  }),
  /** The next label booking (of `carrier`, else of any) succeeds at the carrier but answers without label. */
  publicRoute("POST", "/__sim/carriers/next-label", ({ state, body }) => {
    const carrier = objectBody(body).carrier;
    if (carrier !== undefined && (typeof carrier !== "string" || carrier.trim() === ""))
      throw new HttpError(422, "carrier must be a carrier code", "INVALID_REQUEST");
    labelBookingsOf(state.data).nextWithoutLabel = carrier === undefined ? "*" : carrier.trim().toLowerCase();
    return ok({ withoutLabel: labelBookingsOf(state.data).nextWithoutLabel });
  }),
];
