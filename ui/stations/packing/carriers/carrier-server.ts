// What the adapters need of the server: the API client for the label and tariff calls, and the
// cached warehouse list; both can be handed in (tests).
import { api as appApi, type Api } from "../../../core/api/api.js";
import type { CallOptions } from "../../../core/api/client.js";
import { loadWarehouses, resolveWarehouseId, type Warehouse } from "../../../core/warehouses/index.js";
import type { CarrierCall } from "./carrier-adapter.js";
import type { PackContext } from "./logic/carrier-types.js";

export interface CarrierServer {
  /** The whole client: its wrappers run on it, so tests hand in one over a scripted transport. */
  api: Api;
  warehouses(): Promise<Warehouse[]>;
}

export function carrierServer(api: Api = appApi, warehouses: () => Promise<Warehouse[]> = () => loadWarehouses()): CarrierServer {
  return { api, warehouses };
}

/** The source warehouse of a label: the context's, else the first active of the cached list; no label without one. */
export function labelWarehouseId(server: CarrierServer, context: Pick<PackContext, "warehouseId">): Promise<string> {
  return resolveWarehouseId({ warehouseId: context.warehouseId?.trim() || null }, server.warehouses);
}

/** A booking is sent with the caller's key (kept until its outcome is known) and signal. */
export function bookingOptions(call: CarrierCall = {}): CallOptions {
  return { signal: call.signal, idempotencyKey: call.idempotencyKey };
}

/** Reads and dry runs book nothing: only the signal. */
export function readOptions(call: CarrierCall = {}): CallOptions {
  return { signal: call.signal };
}
