// Goods receipt: purchase orders, receipts, putaway, quality release and clarification cases.
import type { ApiClient, CallOptions } from "./client.js";
import { apiPath, requireWarehouseId, withQuery } from "./helpers.js";
import type { Query } from "./types.js";

type Body = Record<string, unknown>;

/** Filters of the clarification case list, mapped to the server's parameter names. */
export interface ReconciliationCaseQuery {
  warehouseId?: string | null;
  status?: string | null;
  page?: number | string | null;
  perPage?: number | string | null;
  search?: string | null;
}

const RECONCILIATION_QUERY_NAMES: ReadonlyArray<[keyof ReconciliationCaseQuery, string]> = [
  ["warehouseId", "warehouse_id"],
  ["status", "status"],
  ["page", "page"],
  ["perPage", "per_page"],
  ["search", "search"],
];

function reconciliationQuery(query: ReconciliationCaseQuery): Query {
  const mapped: Query = {};
  for (const [ours, theirs] of RECONCILIATION_QUERY_NAMES) {
    const value = query[ours];
    if (value !== undefined && value !== null && String(value).trim() !== "") mapped[theirs] = value;
  }
  return mapped;
}

export const inboundCalls = {
  purchaseOrders(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/purchasing", query), opts);
  },

  purchaseOrder(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get(apiPath`/api/purchasing/${id}`, opts);
  },

  updatePurchaseOrder(this: ApiClient, id: string, body: Body, opts?: CallOptions) {
    return this.patch(apiPath`/api/purchasing/${id}`, body, opts);
  },

  /** Never repeated automatically: its outcome is settled by reading the server. */
  createGoodsReceipt(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/purchasing/goods-receipts", body, opts);
  },

  receivingOverview(this: ApiClient, warehouseId: string, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/receiving", { warehouseId }), opts);
  },

  /** The caller's own key, kept across retries, when given; else a fresh one. */
  binReceipt(this: ApiClient, body: Body, options?: CallOptions) {
    return this.post("/api/tenant/inventory/bin-receipt", body, { idempotency: true, ...options });
  },

  /** The caller's own key, kept across retries, when given; else a fresh one. */
  putawayConfirm(this: ApiClient, body: Body, options?: CallOptions) {
    return this.post("/api/tenant/inventory/putaway-confirm", body, { idempotency: true, ...options });
  },

  putawayWorkOrder(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/inventory/putaway-work-orders", body, opts);
  },

  async putawayWorkOrders(this: ApiClient, warehouseId: string | null | undefined, opts?: CallOptions) {
    const id = requireWarehouseId(warehouseId, "Lager-ID für Putaway-Arbeitsaufträge fehlt.");
    return this.get(withQuery("/api/tenant/inventory/putaway-work-orders", { warehouseId: id }), opts);
  },

  quarantineRelease(this: ApiClient, variantId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/inventory/${variantId}/quarantine/release`, body, opts);
  },

  receiptReconciliationCases(this: ApiClient, query: ReconciliationCaseQuery = {}, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/inventory/receipt-reconciliation-cases", reconciliationQuery(query)), opts);
  },

  receiptReconciliationCase(this: ApiClient, caseId: string, warehouseId?: string | null, opts?: CallOptions) {
    const path = apiPath`/api/tenant/inventory/receipt-reconciliation-cases/${caseId}`;
    return this.get(withQuery(path, { warehouse_id: warehouseId || undefined }), opts);
  },

  resolveReceiptReconciliationCase(this: ApiClient, caseId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/inventory/receipt-reconciliation-cases/${caseId}/resolve`, body, opts);
  },

  inventoryOperationStatus(this: ApiClient, operationId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/inventory/operations/${operationId}`, opts);
  },
};

export type InboundCalls = typeof inboundCalls;
