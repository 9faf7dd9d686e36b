// The station warehouse in the session: chosen at login or with a switcher, saved per device,
// and the rule by which a shipment finds its warehouse.
import { loadWarehouses } from "./warehouse-cache.js";
import { fallbackShippingWarehouseId, warehouseIdOf, type Warehouse } from "./warehouse-record.js";
import { setSavedWarehouseId } from "./saved-warehouse.js";

export interface WarehouseHolder {
  warehouse: Warehouse | null;
}

/** Sets the session's warehouse (or none) and saves its id on this device. */
export function setGlobalWarehouse(session: WarehouseHolder, warehouse: Warehouse | null, save: (id: string) => void = setSavedWarehouseId): void {
  session.warehouse = warehouse;
  const id = warehouseIdOf(warehouse);
  if (id !== "") save(id);
}

export interface ShippingContext {
  warehouseId?: string | null;
}

/**
 * The warehouse id a shipment is booked from: the context's station warehouse, else the first
 * active warehouse of the cached list, else its first; fails when there is none at all.
 */
export async function resolveWarehouseId(context: ShippingContext, load: () => Promise<Warehouse[]> = loadWarehouses): Promise<string> {
  if (context.warehouseId) return context.warehouseId;
  return fallbackShippingWarehouseId(await load());
}
