// Carrier accounts, shipping decisions, labels and carrier incidents.
import type { ApiClient, CallOptions } from "./client.js";
import { apiPath, requireWarehouseId, withQuery } from "./helpers.js";
import type { Query } from "./types.js";

type Body = Record<string, unknown>;

export const shippingCalls = {
  /** Carrier accounts are per warehouse; without one the call is refused before sending. */
  async carrierCredentials(this: ApiClient, warehouseId: string | null | undefined, opts?: CallOptions) {
    const id = requireWarehouseId(warehouseId, "Lager-ID für Carrier-Zugangsdaten fehlt.");
    return this.get(withQuery("/api/carrier-credentials", { warehouse_id: id }), opts);
  },

  shippingDecide(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/shipping/decide", body, opts);
  },

  createShippingLabel(this: ApiClient, orderId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/shipping-labels`, body, opts);
  },

  createDhlLabel(this: ApiClient, orderId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/dhl-labels`, body, opts);
  },

  validateDhlAddress(this: ApiClient, orderId: string, body: Body, opts?: CallOptions) {
    return this.post(withQuery(apiPath`/api/orders/${orderId}/dhl-labels`, { validate: "true" }), body, opts);
  },

  carrierShippingOptions(this: ApiClient, query: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/carrier-shipping-options", query), opts);
  },

  createManualLabel(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/shipping/manual-labels", body, opts);
  },

  carrierIncidents(this: ApiClient, opts?: CallOptions) {
    return this.get("/api/tenant/carrier-incidents", opts);
  },

  reportCarrierIncident(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/carrier-incidents", body, opts);
  },

  resolveCarrierIncident(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/carrier-incidents/${id}/resolve`, {}, opts);
  },
};

export type ShippingCalls = typeof shippingCalls;
