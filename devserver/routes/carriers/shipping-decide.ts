// The shipping-profile engine: carrier and product by the tenant's rules (data/carriers/shipping-rules).
// The zone follows from land and postcode, purchase values are resolved here from the variants of
// the order's articles: an article line without a variant (marketplace offers) makes it an estimate.
import { decideShipping, type ParcelFacts } from "../../data/carriers/shipping-rules.js";
import { findOrder } from "../../data/orders/orders.js";
import { ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";

function positive(body: unknown, field: string): number | null {
  const value = bodyField(body, field);
  if (value === undefined || value === null) return null;
  if (typeof value !== "number" || !Number.isFinite(value) || value <= 0) throw invalidBody(`${field} muss eine Zahl über 0 sein.`);
  return value;
}

function optionalText(body: unknown, field: string): string | null {
  const value = bodyField(body, field);
  if (value === undefined || value === null) return null;
  if (typeof value !== "string") throw invalidBody(`${field} muss Text sein.`);
  return value.trim() || null;
}

function readParcel(body: unknown): ParcelFacts {
  const land = bodyField(body, "land");
  if (typeof land !== "string" || !/^[A-Za-z]{2}$/.test(land.trim())) throw invalidBody("land muss ein ISO-Ländercode (2 Buchstaben) sein.");
  const sendungsart = optionalText(body, "sendungsart") ?? "standard";
  if (sendungsart !== "standard" && sendungsart !== "express") throw invalidBody("sendungsart muss standard oder express sein.");
  positive(body, "warenwert_eur");
  const [length, width, height] = [positive(body, "laenge_cm"), positive(body, "breite_cm"), positive(body, "hoehe_cm")];
  const dimsGiven = [length, width, height].filter((value) => value !== null).length;
  if (dimsGiven !== 0 && dimsGiven !== 3) throw invalidBody("laenge_cm, breite_cm und hoehe_cm nur zusammen.");
  return {
    land: land.trim().toUpperCase(),
    express: sendungsart === "express",
    weightG: positive(body, "gewicht_g"),
    dimsCm: length !== null && width !== null && height !== null ? { length, width, height } : null,
  };
}

export const SHIPPING_DECIDE_ROUTES: Route[] = [
  tenantRoute("POST", "/api/tenant/shipping/decide", ({ state, tenantId, body }) => {
    const parcel = readParcel(body);
    for (const field of ["order_id", "plz", "shop_type", "mandant"]) optionalText(body, field);
    const orderId = optionalText(body, "order_id");
    const order = orderId === null ? undefined : findOrder(state.data.orders, tenantId, orderId);
    const costKnown = order !== undefined && order.record.line_items.every((line) => line.sku === "" || line.variant_id !== null);
    const decision = decideShipping(parcel);
    return ok({
      carrier_code: decision?.rule.carrierCode ?? null,
      product: decision?.product ?? null,
      dienst: decision?.product ?? null,
      matchedRule: decision ? { id: decision.rule.id, name: decision.rule.name } : null,
      eignung: decision ? "geeignet" : "keine_regel",
      trace: decision?.trace ?? [],
      procurementValueSource: order === undefined ? null : "artikelstamm",
      procurementValueEstimated: !costKnown,
    });
  }),
];
