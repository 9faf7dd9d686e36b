// Articles (variants, barcodes, sets, measures) and warehouses.
import type { ApiClient, CallOptions } from "./client.js";
import { apiPath, withQuery } from "./helpers.js";
import type { Query } from "./types.js";

type Body = Record<string, unknown>;

export const articleCalls = {
  /** Only operational variants unless the query asks otherwise. */
  variants(this: ApiClient, query: Query = {}, opts?: CallOptions) {
    return this.get(withQuery("/api/product-variants", { ...query, operational: query.operational ?? "true" }), opts);
  },

  variant(this: ApiClient, variantId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/product-variants/${variantId}`, opts);
  },

  updateVariant(this: ApiClient, variantId: string, body: Body, opts?: CallOptions) {
    return this.patch(apiPath`/api/product-variants/${variantId}`, body, opts);
  },

  variantNetWeight(this: ApiClient, variantId: string, body: { value: number; unit: string; source: string }, opts?: CallOptions) {
    return this.post(apiPath`/api/product-variants/${variantId}/net-weight`, body, opts);
  },

  variantBarcodes(this: ApiClient, variantId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/product-variants/${variantId}/barcodes`, opts);
  },

  /** The server's read-only handling instructions; `shopId` only when the order has a shop. */
  productHandling(this: ApiClient, productId: string, variantId: string, shopId: string | null, opts?: CallOptions) {
    return this.get(withQuery(apiPath`/api/products/${productId}/handling`, { variantId, shopId: shopId || undefined }), opts);
  },

  productSetItems(this: ApiClient, productId: string, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/product-set-items", { productId, perPage: "100" }), opts);
  },

  variantsMissingMeasures(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/wms/variants-missing-measures", query), opts);
  },

  warehouses(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/warehouses", query), opts);
  },
};

export type ArticleCalls = typeof articleCalls;
