// Customs papers for orders leaving the customs territory, and tariff codes of products.
import type { ApiClient, CallOptions } from "./client.js";
import { apiPath } from "./helpers.js";

export interface TariffCodeInput {
  variant_id: string;
  /** ISO alpha-2 of the destination market. */
  market: string;
  code: string;
  source: string;
  /** YYYY-MM-DD */
  verified_at: string;
}

export const customsCalls = {
  orderCustomsExport(this: ApiClient, orderId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/orders/${orderId}/customs-export`, opts);
  },

  customsPreview(this: ApiClient, orderId: string, body: Record<string, unknown>, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/customs-export/preview`, body, opts);
  },

  customsInvoice(this: ApiClient, orderId: string, exportId: string, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/customs-export/${exportId}/invoice`, {}, opts);
  },

  customsVerify(this: ApiClient, orderId: string, exportId: string, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/customs-export/${exportId}/verify`, {}, opts);
  },

  customsAttach(this: ApiClient, orderId: string, exportId: string, opts?: CallOptions) {
    return this.post(apiPath`/api/orders/${orderId}/customs-export/${exportId}/attach`, {}, opts);
  },

  /** The customs document as PDF in Base64. */
  customsDocumentPdf(this: ApiClient, docId: string, options: { signal?: AbortSignal } = {}): Promise<string> {
    return this._fetchBase64(apiPath`/api/customs-documents/${docId}`, { signal: options.signal });
  },

  customsDocumentPrinted(this: ApiClient, docId: string, body: { success: boolean; copies: number; error?: string }, opts?: CallOptions) {
    return this.post(apiPath`/api/customs-documents/${docId}/print`, body, opts);
  },

  productCustoms(this: ApiClient, productId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/products/${productId}/customs`, opts);
  },

  /** Replaces the code of the product (empty `variant_id`) or of one variant for that market. */
  saveProductTariffCode(this: ApiClient, productId: string, tariff: TariffCodeInput, opts?: CallOptions) {
    return this.put(apiPath`/api/products/${productId}/customs`, { tariff_code: tariff }, opts);
  },
};

export type CustomsCalls = typeof customsCalls;
