// Pakajo: the only carrier with a server-side tariff list. A shipment without a real tariff id
// would be booked at Pakajo without returning a label, so the adapter refuses it.
import type { CarrierAdapter } from "./carrier-adapter.js";
import { carrierServer, labelWarehouseId, readOptions, type CarrierServer } from "./carrier-server.js";
import { bookGenericLabel } from "./generic-adapter.js";
import { requireDestinationA2 } from "./logic/destination.js";
import { buildPakajoBody } from "./logic/label-bodies.js";
import { buildPakajoOptionsQuery, readServiceOptions } from "./logic/pakajo-tariffs.js";

export const PAKAJO_TARIFF_REQUIRED =
  "Pakajo: kein gültiges Versandprodukt gewählt — bitte einen Tarif auswählen (sonst legt Pakajo die Sendung ohne Label an).";
export const PAKAJO_WEIGHT_REQUIRED = "Pakajo-Tarif gewählt, aber kein Ist-Gewicht erfasst — bitte Gewicht eingeben.";

export function makePakajoAdapter(server: CarrierServer = carrierServer()): CarrierAdapter {
  return {
    code: "pakajo",
    name: "Pakajo",
    capabilities: { weight: "optional", dimensions: "optional", services: true, products: false, returns: true, warehouse: true },
    async getServices(context, call) {
      return readServiceOptions(await server.api.carrierShippingOptions(buildPakajoOptionsQuery(context), readOptions(call)));
    },
    async createLabel(context, call) {
      const body = buildPakajoBody(context, null);
      if (body.shipping_product_id === undefined) throw new Error(PAKAJO_TARIFF_REQUIRED);
      if (body.weight_kg === undefined) throw new Error(PAKAJO_WEIGHT_REQUIRED);
      requireDestinationA2(context.order);
      body.warehouse_id = await labelWarehouseId(server, context);
      return bookGenericLabel(server, "pakajo", context, body, call);
    },
  };
}

export const pakajoAdapter = makePakajoAdapter();
