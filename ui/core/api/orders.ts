// Orders and packing.
import type { ApiClient, CallOptions } from "./client.js";
import { ApiError } from "./error.js";
import { apiPath, withQuery } from "./helpers.js";
import type { Envelope, OrderPage, ApiOrder, Query } from "./types.js";

function listOrders(client: ApiClient, query: Query | undefined, opts: CallOptions | undefined) {
  return client.get<Envelope<OrderPage>>(withQuery("/api/orders", query), opts);
}

export const orderCalls = {
  orders(this: ApiClient, query?: Query, opts?: CallOptions) {
    return listOrders(this, query, opts);
  },

  /** One list request for up to 100 orders (the batch loader chunks larger sets). */
  ordersByIds(this: ApiClient, ids: readonly string[], opts?: CallOptions) {
    return listOrders(this, { ids: ids.join(","), page: "1", perPage: String(ids.length) }, opts);
  },

  order(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get<Envelope<ApiOrder>>(apiPath`/api/orders/${id}`, opts);
  },

  updateOrder(this: ApiClient, id: string, body: Record<string, unknown>, opts?: CallOptions) {
    return this.patch(apiPath`/api/orders/${id}`, body, opts);
  },

  /**
   * "pack_reason" goes to its own additive route; an older server without it (404/405), and every
   * other note name, gets the note as a `note_attributes` entry by PATCH.
   */
  async appendOrderNote(this: ApiClient, id: string, name: string, value: string, opts?: CallOptions) {
    if (name === "pack_reason") {
      try {
        return await this.post(apiPath`/api/orders/${id}/pack-reason`, { reason: value }, opts);
      } catch (error) {
        if (!(error instanceof ApiError) || (error.status !== 404 && error.status !== 405)) throw error;
      }
    }
    return this.patch(apiPath`/api/orders/${id}`, { note_attributes: [{ name, value }] }, opts);
  },

  validateAddress(this: ApiClient, params: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/address", params), opts);
  },

  recordPackOverride(this: ApiClient, orderId: string, body: Record<string, unknown>, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/pack-overrides`, body, opts);
  },

  packSkips(this: ApiClient, opts?: CallOptions) {
    return this.get("/api/orders/pack-skips", opts);
  },

  recordPackSkip(this: ApiClient, orderId: string, note?: string | null, opts?: CallOptions) {
    return this.post("/api/orders/pack-skips", note ? { orderId, note } : { orderId }, opts);
  },

  orderHolds(this: ApiClient, opts?: CallOptions) {
    return this.get("/api/orders/holds", opts);
  },

  placeOrderHold(this: ApiClient, orderId: string, body: { reasonCode: string; note?: string }, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/hold`, body, opts);
  },

  releaseOrderHold(this: ApiClient, orderId: string, note: string, opts?: CallOptions) {
    return this.del(apiPath`/api/orders/${orderId}/hold`, { ...opts, body: { note } });
  },

  orderInsertHints(this: ApiClient, orderId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/orders/${orderId}/insert-hints`, opts);
  },

  /** The delivery notes (or packing slips with `includeShipped`) as one PDF in Base64. */
  deliveryNotePdf(
    this: ApiClient,
    warehouseId: string,
    orderIds: readonly string[],
    options: { includeShipped?: boolean; signal?: AbortSignal } = {},
  ): Promise<string> {
    const body = options.includeShipped ? { warehouseId, orderIds, includeShipped: true } : { warehouseId, orderIds };
    return this._fetchBase64("/api/tenant/orders/delivery-notes", {
      method: "POST",
      body,
      accept: "application/pdf",
      signal: options.signal,
    });
  },

  shops(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/shops", query), opts);
  },

  packmittel(this: ApiClient, opts?: CallOptions) {
    return this.get("/api/tenant/packmittel", opts);
  },

  savePackmittel(this: ApiClient, list: readonly unknown[], opts?: CallOptions) {
    return this.put("/api/tenant/packmittel", { items: list }, opts);
  },
};

export type OrderCalls = typeof orderCalls;
