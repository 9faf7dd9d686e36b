// Carrier code → adapter. A code without a module of its own still books through the generic
// contract, so a new carrier works before it gets one.
import { api as appApi, type Api } from "../../../core/api/api.js";
import type { Warehouse } from "../../../core/warehouses/index.js";
import type { CarrierAdapter } from "./carrier-adapter.js";
import { carrierServer, type CarrierServer } from "./carrier-server.js";
import { dhlAdapter, makeDhlAdapter } from "./dhl-adapter.js";
import { genericAdapterFor } from "./generic-adapter.js";
import { glsAdapter, makeGlsAdapter } from "./gls-adapter.js";
import { jumingoAdapter, makeJumingoAdapter } from "./jumingo-adapter.js";
import { makePakajoAdapter, pakajoAdapter } from "./pakajo-adapter.js";

const DEDICATED: Readonly<Record<string, { app: CarrierAdapter; make(server: CarrierServer): CarrierAdapter }>> = {
  dhl: { app: dhlAdapter, make: makeDhlAdapter },
  pakajo: { app: pakajoAdapter, make: makePakajoAdapter },
  gls: { app: glsAdapter, make: makeGlsAdapter },
  jumingo: { app: jumingoAdapter, make: makeJumingoAdapter },
};

function normalizedCode(code: string | null | undefined): string {
  return (code ?? "").trim().toLowerCase();
}

export function hasDedicatedAdapter(code: string | null | undefined): boolean {
  return Object.hasOwn(DEDICATED, normalizedCode(code));
}

/** A generic adapter for the code (trimmed, lower case; "generic" when empty). */
export function makeGenericAdapter(code: string | null | undefined, api: Api = appApi, warehouses?: () => Promise<Warehouse[]>): CarrierAdapter {
  return genericAdapterFor(normalizedCode(code) || "generic", carrierServer(api, warehouses));
}

/** The carrier's own adapter (the application's instances unless another API client is given), else a generic one. */
export function getCarrierAdapter(code: string | null | undefined, api: Api = appApi, warehouses?: () => Promise<Warehouse[]>): CarrierAdapter {
  const key = normalizedCode(code);
  const dedicated = Object.hasOwn(DEDICATED, key) ? DEDICATED[key] : undefined;
  if (!dedicated) return makeGenericAdapter(key, api, warehouses);
  return api === appApi && warehouses === undefined ? dedicated.app : dedicated.make(carrierServer(api, warehouses));
}
