// The server calls of the hold dialogs; tests hand in an Api over a scripted transport.
import { api } from "../../../core/api/api.js";
import type { CallOptions } from "../../../core/api/client.js";

export interface HoldCalls {
  placeOrderHold(orderId: string, body: { reasonCode: string; note?: string }, opts?: CallOptions): Promise<unknown>;
  releaseOrderHold(orderId: string, note: string, opts?: CallOptions): Promise<unknown>;
}

export const defaultHoldCalls: HoldCalls = api;

/** What the dialogs need of an order: its id for the server, its number for the texts. */
export interface HoldOrderRef {
  id: string;
  number: string;
}
