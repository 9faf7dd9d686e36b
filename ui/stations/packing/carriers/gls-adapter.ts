// GLS: a static product list (EXPRESS preselected for express orders) and optional extra services.
import type { CarrierAdapter } from "./carrier-adapter.js";
import { carrierServer, labelWarehouseId, type CarrierServer } from "./carrier-server.js";
import { bookGenericLabel } from "./generic-adapter.js";
import { requireDestinationA2 } from "./logic/destination.js";
import { GLS_EXTRA_SERVICES, glsProductOptions } from "./logic/gls-products.js";
import { buildGlsBody } from "./logic/label-bodies.js";

export function makeGlsAdapter(server: CarrierServer = carrierServer()): CarrierAdapter {
  return {
    code: "gls",
    name: "GLS",
    capabilities: { weight: "optional", dimensions: "optional", services: false, products: true, returns: false, warehouse: true },
    getProducts: (context) => glsProductOptions(context.order),
    extraServices: GLS_EXTRA_SERVICES,
    async createLabel(context, call) {
      requireDestinationA2(context.order);
      const warehouseId = await labelWarehouseId(server, context);
      return bookGenericLabel(server, "gls", context, buildGlsBody(context, warehouseId), call);
    },
  };
}

export const glsAdapter = makeGlsAdapter();
