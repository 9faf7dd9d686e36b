// The station's materials and the tenant's catalogue on the server. Upload replaces the server's
// catalogue with this station's list; download reads it, and the view merges the station's own
// fields back in (the server keeps only name and dimensions for now).
import { api } from "../../../core/api/api.js";
import type { CallOptions } from "../../../core/api/client.js";
import type { Carton } from "../logic/cartons.js";
import { readPackmittelAnswer, toServerRow } from "../logic/cartons-sync.js";

export interface PackmittelCalls {
  packmittel(opts?: CallOptions): Promise<unknown>;
  savePackmittel(list: readonly unknown[], opts?: CallOptions): Promise<unknown>;
}

export const defaultPackmittelCalls: PackmittelCalls = api;

export async function uploadPackmittel(calls: PackmittelCalls, list: readonly Carton[], signal: AbortSignal): Promise<void> {
  await calls.savePackmittel(list.map(toServerRow), { signal });
}

export async function downloadPackmittel(calls: PackmittelCalls, signal: AbortSignal): Promise<Carton[]> {
  return readPackmittelAnswer(await calls.packmittel({ signal }));
}
