// The server calls of the address dialog; tests hand in an Api over a scripted transport.
import { api } from "../../../core/api/api.js";
import type { CallOptions } from "../../../core/api/client.js";
import type { Query } from "../../../core/api/types.js";

export interface AddressCalls {
  updateOrder(id: string, body: Record<string, unknown>, opts?: CallOptions): Promise<unknown>;
  validateAddress(params: Query, opts?: CallOptions): Promise<unknown>;
  order(id: string, opts?: CallOptions): Promise<unknown>;
}

export const defaultAddressCalls: AddressCalls = api;
