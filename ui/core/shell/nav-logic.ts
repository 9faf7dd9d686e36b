// The shell's decisions that need no screen and no network.
import type { RouteInfo } from "./route-info.js";

/** DeviceStore key of the sidebar state: "1" collapsed, "0" expanded; per station, not per user. */
export const SIDEBAR_LS_KEY = "wms-sidebar-collapsed";

/** Board columns whose cards are no open work. */
const CLOSED_ISSUE_COLUMNS = new Set(["ERLEDIGT", "ABGEBROCHEN"]);

/** The route's tab group in registry order; empty when the group has one member (no tab bar). */
export function tabGroupFor<T extends RouteInfo>(registry: readonly T[], route: string): T[] {
  const entry = registry.find((candidate) => candidate.id === route);
  if (!entry) return [];
  const root = entry.tabOf ?? entry.id;
  const group = registry.filter((candidate) => candidate.id === root || candidate.tabOf === root);
  return group.length > 1 ? group : [];
}

/** The sidebar item that stands for a route: its tab group's root, or the route itself. */
export function sidebarRouteFor(registry: readonly RouteInfo[], route: string): string {
  return registry.find((entry) => entry.id === route)?.tabOf ?? route;
}

/** Where an unknown route leads: the default route while it exists, else the first view. */
export function fallbackRoute(registry: readonly RouteInfo[], defaultRoute: string): string | null {
  if (registry.some((entry) => entry.id === defaultRoute)) return defaultRoute;
  return registry[0]?.id ?? null;
}

/** The route named by a location fragment ("#transfer"), or null for none. */
export function routeFromFragment(hash: string): string | null {
  const raw = hash.replace(/^#/, "");
  if (raw === "") return null;
  try {
    return decodeURIComponent(raw);
  } catch {
    return null;
  }
}

/** A counter as shown on the badge, or null when there is nothing to show (never "0"). */
export function navCountValue(count: unknown): number | null {
  if (typeof count !== "number" || !Number.isFinite(count)) return null;
  const whole = Math.trunc(count);
  return whole > 0 ? whole : null;
}

/** A failing read counts as expanded. */
export function readSidebarCollapsed(store: { get(key: string): string | null }): boolean {
  try {
    return store.get(SIDEBAR_LS_KEY) === "1";
  } catch {
    return false;
  }
}

/** A failing write is ignored: the state then simply does not survive a restart. */
export function writeSidebarCollapsed(store: { set(key: string, value: string): unknown }, collapsed: boolean): void {
  try {
    store.set(SIDEBAR_LS_KEY, collapsed ? "1" : "0");
  } catch {
    // ignored on purpose
  }
}

/** Cards in every column of the board answer except the closed ones; a malformed answer counts 0. */
export function countOpenIssues(answer: unknown): number {
  const columns = (answer as { data?: { columns?: unknown } } | null)?.data?.columns;
  if (!columns || typeof columns !== "object" || Array.isArray(columns)) return 0;
  let open = 0;
  for (const [key, cards] of Object.entries(columns)) {
    if (!CLOSED_ISSUE_COLUMNS.has(key) && Array.isArray(cards)) open += cards.length;
  }
  return open;
}
