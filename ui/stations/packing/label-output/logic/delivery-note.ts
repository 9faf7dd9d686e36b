// Which warehouse a delivery note is printed for, and its dialog title.
import { fallbackShippingWarehouseId, warehouseIdOf, type Warehouse } from "../../../../core/warehouses/warehouse-record.js";
import type { OrderRecord } from "../../logic/order-record.js";
import { trimmedText } from "../../logic/order-values.js";

/**
 * The station warehouse; else the stored one when the list holds it (or no list is loaded); else
 * the list's first active warehouse, else its first; else null.
 */
export function resolveDeliveryNoteWarehouseId(stationId: string | null, storedId: string | null, list: readonly Warehouse[] | null): string | null {
  if (stationId) return stationId;
  if (storedId && (list === null || list.some((warehouse) => warehouseIdOf(warehouse) === storedId))) return storedId;
  if (!list || list.length === 0) return null;
  try {
    return fallbackShippingWarehouseId(list);
  } catch {
    return null;
  }
}

export function deliveryNoteTitle(order: OrderRecord): string {
  return `Lieferschein — ${trimmedText(order.order_number) || String(order.id).slice(0, 8)}`;
}
