// Carriers without a module of their own book through the server's generic label contract.
import type { CarrierAdapter, CarrierCall } from "./carrier-adapter.js";
import { bookingOptions, labelWarehouseId, type CarrierServer } from "./carrier-server.js";
import { requireDestinationA2 } from "./logic/destination.js";
import { buildGenericBody, type GenericLabelBody } from "./logic/label-bodies.js";
import { finalizeLabel, normalizeGenericLabel } from "./logic/label-result.js";
import type { LabelResult, PackContext } from "./logic/carrier-types.js";

/** Posts a generic-contract body and accepts only an answer that carries a label. */
export async function bookGenericLabel(
  server: CarrierServer,
  code: string,
  context: PackContext,
  body: GenericLabelBody,
  call?: CarrierCall,
): Promise<LabelResult> {
  const answer = await server.api.createShippingLabel(context.orderId, { ...body }, bookingOptions(call));
  return finalizeLabel(normalizeGenericLabel(answer, code));
}

/** A generic adapter for a code already normalised (see the registry). */
export function genericAdapterFor(code: string, server: CarrierServer): CarrierAdapter {
  return {
    code,
    name: code.toUpperCase(),
    capabilities: { weight: "optional", dimensions: false, services: false, products: false, returns: false, warehouse: true },
    async createLabel(context, call) {
      requireDestinationA2(context.order);
      const warehouseId = await labelWarehouseId(server, context);
      return bookGenericLabel(server, code, context, buildGenericBody(code, context, warehouseId), call);
    },
  };
}
