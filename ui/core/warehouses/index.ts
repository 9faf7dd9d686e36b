// Warehouse selection: the tenant's warehouse list, the station warehouse and the controls to change it.
export {
  warehouseIdOf,
  warehouseLabel,
  stationName,
  whOrg,
  isActiveWarehouse,
  pickWarehouseForOrder,
  fallbackShippingWarehouseId,
  NO_SHIPPING_WAREHOUSE_MESSAGE,
  type Warehouse,
} from "./warehouse-record.js";
export {
  loadWarehouses,
  _resetWarehouseCache,
  warehouseCache,
  createWarehouseCache,
  TENANT_ID_REQUIRED_MESSAGE,
  type WarehouseCache,
} from "./warehouse-cache.js";
export { WAREHOUSE_LS_KEY, getSavedWarehouseId, setSavedWarehouseId, clearSavedWarehouseId } from "./saved-warehouse.js";
export { setGlobalWarehouse, resolveWarehouseId, type ShippingContext, type WarehouseHolder } from "./station-warehouse.js";
export { warehouseSelect, type WarehouseSelectOptions } from "./warehouse-select.js";
export { openWarehouseSwitcher, switchWarehouseAndOpen, type WarehouseSwitchDeps } from "./warehouse-switcher.js";
