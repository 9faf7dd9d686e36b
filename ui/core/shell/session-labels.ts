// How the shell names the session's user and the station.
import { warehouseLabel, type Warehouse } from "../warehouses/warehouse-record.js";

function text(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

/** The user badge: e-mail, else name. */
export function userLabel(user: Record<string, unknown>): string {
  return text(user.email) ?? text(user.name) ?? "";
}

/** The name the station goes by: the warehouse record's `name` where it carries one, else its label. */
export function stationName(warehouse: Warehouse): string {
  return text(warehouse.name) ?? warehouseLabel(warehouse);
}
