// The tenant's warehouse list, requested once per scope and shared by every caller. A scope is
// "tenant:{id}"; a call without tenant id uses the scope last named, or "session" before any.
import { api } from "../api/api.js";
import type { Warehouse } from "./warehouse-record.js";

export const TENANT_ID_REQUIRED_MESSAGE = "Warehouse-Cache benötigt eine nichtleere Tenant-ID.";
const SESSION_SCOPE = "session";

export interface WarehouseCache {
  /** The list of the scope; concurrent callers share one request, a failed one is not kept. */
  load(tenantId?: string | null): Promise<Warehouse[]>;
  /** Forgets every list and the active scope. */
  reset(): void;
}

/** The list in `data` of the server's answer; anything else reads as an empty list. */
export function warehouseListOf(answer: unknown): Warehouse[] {
  const data = (answer as { data?: unknown } | null)?.data;
  return Array.isArray(data) ? data.filter((item): item is Warehouse => typeof item === "object" && item !== null) : [];
}

export function createWarehouseCache(fetchList: () => Promise<unknown>): WarehouseCache {
  const requests = new Map<string, Promise<Warehouse[]>>();
  let activeScope: string | null = null;

  function scopeFor(tenantId: string | null | undefined): string {
    if (tenantId === undefined) return activeScope ?? SESSION_SCOPE;
    if (typeof tenantId !== "string" || tenantId === "") throw new Error(TENANT_ID_REQUIRED_MESSAGE);
    activeScope = `tenant:${tenantId}`;
    return activeScope;
  }

  return {
    async load(tenantId) {
      const scope = scopeFor(tenantId);
      const cached = requests.get(scope);
      if (cached) return cached;
      const request = fetchList().then(warehouseListOf);
      requests.set(scope, request);
      request.catch(() => {
        if (requests.get(scope) === request) requests.delete(scope);
      });
      return request;
    },
    reset() {
      requests.clear();
      activeScope = null;
    },
  };
}

/** The application's cache, over the server's warehouse list. */
export const warehouseCache: WarehouseCache = createWarehouseCache(() => api.warehouses());

export function loadWarehouses(tenantId?: string | null): Promise<Warehouse[]> {
  return warehouseCache.load(tenantId);
}

export function _resetWarehouseCache(): void {
  warehouseCache.reset();
}
