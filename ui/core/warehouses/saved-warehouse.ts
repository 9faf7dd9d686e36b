// The station warehouse saved per device: the device decides where a station stands, not the
// user and not the server. The packing station reads the same key as its default.
import { deviceStore as defaultDeviceStore, type DeviceStore } from "../storage/device-store.js";

export const WAREHOUSE_LS_KEY = "wms-pack-warehouse";

type Store = Pick<DeviceStore, "get" | "set" | "remove">;

/** The saved id, or "" (also when the store cannot be read). */
export function getSavedWarehouseId(store: Store = defaultDeviceStore): string {
  return store.get(WAREHOUSE_LS_KEY) ?? "";
}

/** Saves a non-empty id; an empty one is ignored, and so is a store that refuses the write. */
export function setSavedWarehouseId(id: string | null | undefined, store: Store = defaultDeviceStore): void {
  if (typeof id === "string" && id !== "") store.set(WAREHOUSE_LS_KEY, id);
}

export function clearSavedWarehouseId(store: Store = defaultDeviceStore): void {
  store.remove(WAREHOUSE_LS_KEY);
}
