// The tiles above the archive and who may see money: owners and administrators only, and
// without a known role nobody (the station fails closed).
import type { OrderRecord } from "../../logic/order-record.js";
import { statusText } from "../../logic/order-shippable.js";
import { orderTrackingNumbers } from "./archive-orders.js";

export interface StatTile {
  name: string;
  value: number;
}

export const MAX_TILES = 4;
const MANAGER_ROLES: ReadonlySet<string> = new Set(["owner", "admin"]);
const FINANCIAL_NAME = /umsatz|revenue|bestellwert|durchschnitt|average|order value/i;

export function isManagerRole(role: unknown): boolean {
  return typeof role === "string" && MANAGER_ROLES.has(role.trim().toLowerCase());
}

export function archiveStats(orders: readonly OrderRecord[]): StatTile[] {
  const count = (status: string) => orders.filter((order) => statusText(order.fulfillment_status) === status).length;
  return [
    { name: "Heute versendet", value: orders.length },
    { name: "Vollständig", value: count("SHIPPED") },
    { name: "Teilweise", value: count("PARTIALLY_SHIPPED") },
    { name: "Mit Tracking", value: orders.filter((order) => orderTrackingNumbers(order).length > 0).length },
  ];
}

/** At most four tiles; a tile whose name looks financial only for owners and administrators. */
export function visibleTiles(tiles: readonly StatTile[], role: unknown): StatTile[] {
  const manager = isManagerRole(role);
  return tiles.filter((tile) => manager || !FINANCIAL_NAME.test(tile.name)).slice(0, MAX_TILES);
}
