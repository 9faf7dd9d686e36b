// Pick tasks, waves, wave proposals and pack carts. Pick task mutations, waves and proposal
// confirmations carry a fresh idempotency key per call (an explicit one in `opts` wins).
import type { ApiClient, CallOptions } from "./client.js";
import { isRecord } from "../records.js";
import { apiPath, withQuery } from "./helpers.js";
import type { Query } from "./types.js";

type Body = Record<string, unknown>;

function keyed(opts: CallOptions | undefined): CallOptions {
  return { idempotency: true, ...opts };
}

export const pickingCalls = {
  pickTasks(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/pick-tasks", query), opts);
  },

  pickTask(this: ApiClient, id: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/pick-tasks/${id}`, opts);
  },

  pickClaim(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${id}/claim`, undefined, keyed(opts));
  },

  pickRelease(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${id}/release`, undefined, keyed(opts));
  },

  pickComplete(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${id}/complete`, undefined, keyed(opts));
  },

  pickCancel(this: ApiClient, id: string, reason: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${id}/cancel`, { reason }, keyed(opts));
  },

  pickDefer(this: ApiClient, taskId: string, lineId: string, reason?: string | null, opts?: CallOptions) {
    const body = reason ? { reason } : {};
    return this.post(apiPath`/api/tenant/pick-tasks/${taskId}/lines/${lineId}/skip`, body, keyed(opts));
  },

  pickSplit(this: ApiClient, taskId: string, lineId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${taskId}/lines/${lineId}/split`, body, keyed(opts));
  },

  pickPause(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${id}/pause`, {}, keyed(opts));
  },

  pickResume(this: ApiClient, id: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${id}/resume`, {}, keyed(opts));
  },

  pickLine(this: ApiClient, taskId: string, lineId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/pick-tasks/${taskId}/lines/${lineId}/pick`, body, keyed(opts));
  },

  wavePreview(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/pick-tasks/wave-preview", body, opts);
  },

  waveFromOrders(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/pick-tasks/wave-from-orders", body, keyed(opts));
  },

  expressRunInfo(this: ApiClient, opts?: CallOptions) {
    return this.get("/api/tenant/pick-tasks/express-run", opts);
  },

  startExpressRun(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/pick-tasks/express-run", body, opts);
  },

  /** The one wrapper that unpacks the envelope: returns `data` when the answer has it. */
  async waveProposals(this: ApiClient, warehouseId: string, query?: Query, opts?: CallOptions): Promise<unknown> {
    const answer = await this.get<unknown>(withQuery("/api/tenant/pick-tasks/wave-proposals", { warehouseId, ...query }), opts);
    return isRecord(answer) && "data" in answer ? answer.data : answer;
  },

  waveProposalConfirm(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/pick-tasks/wave-proposals/confirm", body, keyed(opts));
  },

  packwagenCarts(this: ApiClient, query?: Query, opts?: CallOptions) {
    return this.get(withQuery("/api/tenant/packwagen", query), opts);
  },

  packwagenDepositPlan(this: ApiClient, cartId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/packwagen/${cartId}/deposit-plan`, opts);
  },

  setPackwagenStatus(this: ApiClient, cartId: string, status: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/packwagen/${cartId}/status`, { status }, opts);
  },

  packwagenEmergencyReleasePreview(this: ApiClient, cartId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/packwagen/${cartId}/emergency-release`, opts);
  },

  emergencyReleasePackwagen(this: ApiClient, cartId: string, confirmation: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/packwagen/${cartId}/emergency-release`, confirmation, opts);
  },
};

export type PickingCalls = typeof pickingCalls;
