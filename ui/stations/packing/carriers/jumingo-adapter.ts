// Jumingo: weight and dimensions only, no tariff list.
import type { CarrierAdapter } from "./carrier-adapter.js";
import { carrierServer, labelWarehouseId, type CarrierServer } from "./carrier-server.js";
import { bookGenericLabel } from "./generic-adapter.js";
import { requireDestinationA2 } from "./logic/destination.js";
import { buildJumingoBody } from "./logic/label-bodies.js";

export function makeJumingoAdapter(server: CarrierServer = carrierServer()): CarrierAdapter {
  return {
    code: "jumingo",
    name: "Jumingo",
    capabilities: { weight: "optional", dimensions: "optional", services: false, products: false, returns: false, warehouse: true },
    async createLabel(context, call) {
      requireDestinationA2(context.order);
      const warehouseId = await labelWarehouseId(server, context);
      return bookGenericLabel(server, "jumingo", context, buildJumingoBody(context, warehouseId), call);
    },
  };
}

export const jumingoAdapter = makeJumingoAdapter();
