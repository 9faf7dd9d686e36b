// DHL (Parcel DE) books through its own server contract: products per package, centimetres, the
// DHL account and sender resolved by the server from the warehouse, and a dry run that checks the
// address without booking.
import type { CarrierAdapter } from "./carrier-adapter.js";
import { bookingOptions, carrierServer, labelWarehouseId, readOptions, type CarrierServer } from "./carrier-server.js";
import { normalizeDhlLabel } from "./dhl-label-answer.js";
import { buildDhlBody, readDhlValidation, DHL_VALIDATION_PROVIDER } from "./logic/dhl-body.js";
import { dhlProductOptions } from "./logic/dhl-products.js";
import { destinationA2, dhlConsigneeA2, invalidCountryText, requireDestinationA2 } from "./logic/destination.js";
import { finalizeLabel } from "./logic/label-result.js";

export function makeDhlAdapter(server: CarrierServer = carrierServer()): CarrierAdapter {
  return {
    code: "dhl",
    name: "DHL",
    capabilities: { weight: "optional", dimensions: "optional", services: false, products: true, returns: true, warehouse: true },
    getProducts: (context) => dhlProductOptions(dhlConsigneeA2(context.order)),
    async validateAddress(context, call) {
      // An unreadable country needs no dry run to be refused.
      if (destinationA2(context.order) === null) return { valid: false, messages: [invalidCountryText(context.order)], provider: DHL_VALIDATION_PROVIDER };
      const warehouseId = await labelWarehouseId(server, context);
      return readDhlValidation(await server.api.validateDhlAddress(context.orderId, { ...buildDhlBody(context, warehouseId) }, readOptions(call)));
    },
    async createLabel(context, call) {
      requireDestinationA2(context.order);
      const warehouseId = await labelWarehouseId(server, context);
      const answer = await server.api.createDhlLabel(context.orderId, { ...buildDhlBody(context, warehouseId) }, bookingOptions(call));
      return finalizeLabel(normalizeDhlLabel(answer));
    },
  };
}

export const dhlAdapter = makeDhlAdapter();
