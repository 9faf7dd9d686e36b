// The warehouse record as the server sends it (GET /api/warehouses) and the rules that read it:
// its label, its organisation, whether it is active, and which warehouse an order or a shipment uses.

/** A warehouse in the server's spelling; the station reads only the fields named here. */
export interface Warehouse {
  id?: unknown;
  name?: unknown;
  shipper_name?: unknown;
  contact_person?: unknown;
  city?: unknown;
  organization?: unknown;
  organization_id?: unknown;
  isActive?: unknown;
  is_active?: unknown;
  [field: string]: unknown;
}

export const NO_SHIPPING_WAREHOUSE_MESSAGE = "Kein Lager gefunden — Versand braucht ein Lager (im Backend konfigurieren).";

function nonEmptyText(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

function idText(value: unknown): string {
  return typeof value === "string" || typeof value === "number" ? String(value) : "";
}

/** The warehouse's id as text, "" for none. */
export function warehouseIdOf(warehouse: Warehouse | null | undefined): string {
  return idText(warehouse?.id);
}

/** The record has no name field of its own: shipper, else contact person, else city, else the id's start. */
export function warehouseLabel(warehouse: Warehouse): string {
  return (
    nonEmptyText(warehouse.shipper_name) ??
    nonEmptyText(warehouse.contact_person) ??
    nonEmptyText(warehouse.city) ??
    `Lager ${warehouseIdOf(warehouse).slice(0, 8)}`
  );
}

/**
 * The name staff know the warehouse by, the same wherever the station names it (top bar, sidebar,
 * menus, switchers): the record's `name` where it carries one, else its label.
 */
export function stationName(warehouse: Warehouse): string {
  return nonEmptyText(warehouse.name) ?? warehouseLabel(warehouse);
}

/** The organisation the warehouse belongs to (`organization` as object or id, else `organization_id`), or "". */
export function whOrg(warehouse: Warehouse): string {
  const { organization } = warehouse;
  const fromOrganization = typeof organization === "object" && organization !== null ? idText((organization as { id?: unknown }).id) : idText(organization);
  return fromOrganization || idText(warehouse.organization_id);
}

/** Active unless `isActive` or `is_active` is false. */
export function isActiveWarehouse(warehouse: Warehouse): boolean {
  return warehouse.isActive !== false && warehouse.is_active !== false;
}

/**
 * The warehouse to preselect for an order of the given organisation: the organisation's only
 * warehouse; else, among the organisation's warehouses (or all when it has none), the saved one,
 * else the first. "" for an empty list.
 */
export function pickWarehouseForOrder(list: readonly Warehouse[], organizationId: string | null | undefined, savedId: string | null | undefined): string {
  if (list.length === 0) return "";
  const ofOrganization = organizationId ? list.filter((warehouse) => whOrg(warehouse) === organizationId) : [];
  if (ofOrganization.length === 1) return warehouseIdOf(ofOrganization[0]);
  const pool = ofOrganization.length > 0 ? ofOrganization : list;
  const saved = savedId ? pool.find((warehouse) => warehouseIdOf(warehouse) === savedId) : undefined;
  return warehouseIdOf(saved ?? pool[0]);
}

/** The warehouse a shipment falls back to without a station warehouse: the first active one, else the first. */
export function fallbackShippingWarehouseId(list: readonly Warehouse[]): string {
  const id = warehouseIdOf(list.find(isActiveWarehouse) ?? list[0]);
  if (id === "") throw new Error(NO_SHIPPING_WAREHOUSE_MESSAGE);
  return id;
}
