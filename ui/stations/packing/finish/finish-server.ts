// The server calls of the finish; tests hand in an Api over a scripted transport.
import { api } from "../../../core/api/api.js";
import type { CallOptions } from "../../../core/api/client.js";

export interface FinishCalls {
  recordPackOverride(orderId: string, body: Record<string, unknown>, opts?: CallOptions): Promise<unknown>;
  appendOrderNote(orderId: string, name: string, value: string, opts?: CallOptions): Promise<unknown>;
  createIssue(body: Record<string, unknown>, opts?: CallOptions): Promise<unknown>;
}

export const defaultFinishCalls: FinishCalls = api;
