// Customs test controls: a third-country order made to measure (optionally with an article whose
// weight the master data lacks), what the customs side recorded, and Pakajo's verification going
// down for one answer.
import { demoId } from "../data/ids.js";
import { customsOf } from "../data/customs/customs.js";
import { addDemoArticle, addPackOrder } from "../data/orders/pack-orders.js";
import { HttpError, ok } from "../http/reply.js";
import { publicRoute, type Route } from "../http/router.js";
import { objectBody } from "./control-body.js";

const ADDRESSES: Readonly<Record<string, { address1: string; zip: string; city: string; country: string }>> = {
  CH: { address1: "Bahnhofstrasse 12", zip: "8001", city: "Zürich", country: "Schweiz" },
  US: { address1: "350 Fifth Avenue", zip: "10118", city: "New York, NY", country: "Vereinigte Staaten" },
  NO: { address1: "Karl Johans gate 22", zip: "0159", city: "Oslo", country: "Norwegen" },
};
/** Product and variant numbers of the articles without weight. */
const WEIGHTLESS_FIRST_NO = 0xc0000;

const invalid = (message: string) => new HttpError(422, message, "INVALID_REQUEST");

function linesOf(value: unknown): Array<{ sku: string; qty: number }> {
  if (value === undefined) return [{ sku: "OM3-90", qty: 1 }];
  const valid =
    Array.isArray(value) &&
    value.every((line) => typeof line === "object" && line !== null && typeof line.sku === "string" && Number.isInteger(line.qty) && line.qty > 0);
  if (!valid) throw invalid("lines must be a list of { sku, qty }");
  return value as Array<{ sku: string; qty: number }>;
}

export const CUSTOMS_SIM_ROUTES: Route[] = [
  /** Body: `country` (CH, US or NO), `lines` of demo articles, `weightless` adds an article the master data has no weight for. */
  publicRoute("POST", "/__sim/customs/order", ({ state, body }) => {
    const input = objectBody(body);
    const country = typeof input.country === "string" ? input.country.toUpperCase() : "CH";
    const address = ADDRESSES[country];
    if (!address) throw invalid(`country must be one of ${Object.keys(ADDRESSES).join(", ")}`);
    let order;
    try {
      order = addPackOrder(state.data, { lines: linesOf(input.lines) }, state.settings.now());
    } catch (error) {
      throw invalid(error instanceof Error ? error.message : String(error));
    }
    order.record.shipping_address = { ...order.record.shipping_address, ...address, country_code: country };
    if (input.weightless === true) {
      const n = WEIGHTLESS_FIRST_NO + state.data.catalogue.variants.length;
      const productId = demoId("product", n);
      const variantId = demoId("variant", n);
      const sku = `ZOLL-${n.toString(16).toUpperCase()}`;
      const title = "Zollartikel ohne Gewicht";
      const barcode = `28${String(n).padStart(11, "0")}`;
      addDemoArticle(state.data, { productId, variantId, sku, barcode, title, grams: 0, price: "9.90" });
      order.record.line_items.push({
        id: `${order.record.id}-zoll`,
        variant_id: variantId,
        product_id: productId,
        sku,
        ean: barcode,
        title,
        product_title: title,
        variant_title: "Default Title",
        quantity: 1,
        price: "9.90",
        requires_shipping: true,
        product: { id: productId, title, is_set: false },
        variant: { sku, weight: 0, grams: 0, title: "Default Title", product_title: title },
      });
    }
    return ok({ id: order.record.id, number: order.record.order_number }, 201);
  }),

  publicRoute("GET", "/__sim/customs", ({ state }) => {
    const world = customsOf(state.data);
    return ok({
      shipments: world.shipments,
      documents: world.documents.map(({ pdf: _pdf, ...document }) => document),
      prints: world.prints,
      netWeights: world.netWeights,
      tariffCodes: world.tariffCodes,
      events: world.events,
    });
  }),

  /** Body: `unavailable` — Pakajo cannot be reached for the next verification. */
  publicRoute("POST", "/__sim/customs/pakajo", ({ state, body }) => {
    const unavailable = objectBody(body).unavailable;
    if (typeof unavailable !== "boolean") throw invalid("unavailable must be true or false");
    customsOf(state.data).pakajoUnavailable = unavailable;
    return ok({ unavailable });
  }),
];
