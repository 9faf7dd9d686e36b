// What a tenant change or logout must not carry over: the per-tenant caches and the device's
// tenant-bound working state. Print profiles, scale and packing materials stay with the station.
import { deviceStore, type DeviceStore } from "../storage/device-store.js";
import { WAREHOUSE_LS_KEY } from "../warehouses/saved-warehouse.js";
import { _resetWarehouseCache } from "../warehouses/warehouse-cache.js";
import type { Release } from "../kit/logic/release.js";

export const TENANT_BOUND_DEVICE_KEYS: readonly string[] = [WAREHOUSE_LS_KEY, "wms-pack-credential", "wms-pack-credential-order", "wms-pack-session"];

export interface TenantReset {
  /** Empties every per-tenant cache and removes the tenant-bound keys; never fails. */
  resetTenantState(): void;
  /** Adds a per-tenant cache to empty on reset; returns the removal. */
  onTenantReset(hook: () => void): Release;
}

export function createTenantReset({
  deviceStore,
  resetWarehouseCache,
}: {
  deviceStore: Pick<DeviceStore, "remove">;
  resetWarehouseCache: () => void;
}): TenantReset {
  const hooks = new Set<() => void>([resetWarehouseCache]);
  const quietly = (step: () => void) => {
    try {
      step();
    } catch (error) {
      console.warn("tenant reset: a step failed and was skipped:", error);
    }
  };
  return {
    resetTenantState() {
      for (const hook of [...hooks]) quietly(hook);
      for (const key of TENANT_BOUND_DEVICE_KEYS) quietly(() => deviceStore.remove(key));
    },
    onTenantReset(hook) {
      hooks.add(hook);
      return () => void hooks.delete(hook);
    },
  };
}

/** The application's reset; workflow modules add their per-tenant caches with `onTenantReset`. */
export const tenantReset: TenantReset = createTenantReset({ deviceStore, resetWarehouseCache: _resetWarehouseCache });

export const resetTenantState = (): void => tenantReset.resetTenantState();
export const onTenantReset = (hook: () => void): (() => void) => tenantReset.onTenantReset(hook);
