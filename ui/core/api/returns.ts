// Returns intake at the desk and returns cases.
import type { ApiClient, CallOptions } from "./client.js";
import { apiPath, fileForm, finiteOrOmitted, withQuery } from "./helpers.js";
import type { Query } from "./types.js";

type Body = Record<string, unknown>;

export const returnsCalls = {
  policy(this: ApiClient, warehouseId?: string | null, opts?: CallOptions) {
    return this.get(withQuery("/api/wms/policy", { warehouseId: warehouseId || undefined }), opts);
  },

  returns(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/inventory/returns", query), opts);
  },

  openReturn(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/inventory/returns", body, opts);
  },

  returnLines(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get(apiPath`/api/inventory/returns/${id}/lines`, opts);
  },

  addReturnLine(this: ApiClient, id: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/inventory/returns/${id}/lines`, body, opts);
  },

  deleteReturnLine(this: ApiClient, id: string, lineId: string, opts?: CallOptions) {
    return this.del(apiPath`/api/inventory/returns/${id}/lines/${lineId}`, opts);
  },

  closeReturn(this: ApiClient, id: string, replacementSent = false, opts?: CallOptions) {
    return this.patch(apiPath`/api/inventory/returns/${id}/close`, { replacementSent }, opts);
  },

  returnAttachments(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get(apiPath`/api/inventory/returns/${id}/attachments`, opts);
  },

  uploadReturnPhoto(this: ApiClient, id: string, file: Blob, opts?: CallOptions) {
    return this.post(apiPath`/api/inventory/returns/${id}/attachments`, fileForm(file), { ...opts, rawBody: true });
  },

  returnCases(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/returns", query), opts);
  },

  returnsStats(this: ApiClient, opts?: CallOptions) {
    return this.get("/api/returns/stats", opts);
  },

  returnCaseDetail(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get(apiPath`/api/returns/${id}`, opts);
  },

  createReturnCase(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/returns", body, opts);
  },

  gradeReturnCase(this: ApiClient, id: string, grade: string, opts?: CallOptions) {
    return this.post(apiPath`/api/returns/${id}/grade`, { grade }, opts);
  },

  /** Each weight is sent only when it is a finite number. */
  weighReturnCase(this: ApiClient, id: string, weightActualG: number | null | undefined, weightTargetG: number | null | undefined, opts?: CallOptions) {
    const body = { weightActualG: finiteOrOmitted(weightActualG), weightTargetG: finiteOrOmitted(weightTargetG) };
    return this.post(apiPath`/api/returns/${id}/weight`, body, opts);
  },
};

export type ReturnsCalls = typeof returnsCalls;
