// Stock, bins, load units, counting and the booking journal.
import type { ApiClient, CallOptions } from "./client.js";
import { apiPath, requireWarehouseId, withQuery } from "./helpers.js";
import type { Query } from "./types.js";

type Body = Record<string, unknown>;

export const stockCalls = {
  /** A container scan is resolved within the station's warehouse; without one it is refused before sending. */
  async loadUnitByBarcode(this: ApiClient, barcode: string, warehouseId: string | null | undefined, opts?: CallOptions) {
    const id = requireWarehouseId(warehouseId, "Lager für den Behälter-Scan fehlt.");
    return this.get(withQuery(apiPath`/api/tenant/load-units/barcode/${barcode}`, { warehouseId: id }), opts);
  },

  loadUnits(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/load-units", query), opts);
  },

  moveLoadUnit(this: ApiClient, id: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/load-units/${id}/move`, body, opts);
  },

  splitLoadUnit(this: ApiClient, id: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/load-units/${id}/split`, body, opts);
  },

  mergeLoadUnits(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/load-units/merge", body, opts);
  },

  variantPositions(this: ApiClient, variantId: string, warehouseId?: string | null, opts?: CallOptions) {
    return this.get(withQuery(apiPath`/api/inventory/${variantId}/positions`, { warehouseId: warehouseId || undefined }), opts);
  },

  variantBinLevels(this: ApiClient, variantId: string, warehouseId?: string | null, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/wms/variant-bin-levels", { variantId, warehouseId: warehouseId || undefined }), opts);
  },

  positions(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/positions", query), opts);
  },

  lots(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/lots", query), opts);
  },

  inventoryAdjust(this: ApiClient, variantId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/inventory/${variantId}/adjustments`, body, opts);
  },

  bins(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/bins", query), opts);
  },

  locationResolve(this: ApiClient, query: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/location-resolve", query), opts);
  },

  binState(this: ApiClient, binId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/bins/${binId}/state`, opts);
  },

  stockStates(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/stock-states", query), opts);
  },

  inventoryTransfer(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/inventory-transfers", body, { idempotency: true, ...opts });
  },

  async refillOverview(this: ApiClient, warehouseId: string | null | undefined, query?: Query, opts?: CallOptions) {
    const id = requireWarehouseId(warehouseId, "Lager für die Nachfüll-Übersicht fehlt.");
    return this.get(withQuery("/api/tenant/wms/refill-overview", { warehouseId: id, ...query }), opts);
  },

  organizations(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/organizations", query), opts);
  },

  countSessions(this: ApiClient, warehouseId?: string | null, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/count-sessions", { warehouseId: warehouseId || undefined }), opts);
  },

  createCountSession(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/count-sessions", body, opts);
  },

  countSession(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/count-sessions/${id}`, opts);
  },

  countWorklist(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/count-sessions/${id}/worklist`, opts);
  },

  recordCountLine(this: ApiClient, id: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/count-sessions/${id}/lines`, body, opts);
  },

  postCountSession(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/count-sessions/${id}/post`, {}, opts);
  },

  discardCountSession(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/count-sessions/${id}/discard`, {}, opts);
  },

  inventoryJournal(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/inventory/journal", query), opts);
  },

  reverseInventoryDocument(this: ApiClient, documentId: string, reason: string, opts?: CallOptions) {
    return this.post(apiPath`/api/inventory/documents/${documentId}/reverse`, { reason }, opts);
  },
};

export type StockCalls = typeof stockCalls;
