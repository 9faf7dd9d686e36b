// The navigation's registry: the routes whose view exists, in route order. The application
// hands the shell its route table and its views; the shell knows no route of its own.
import type { RouteInfo } from "./route-info.js";
import type { View } from "./view-contract.js";

export interface RegistryEntry extends RouteInfo {
  view: View;
}

export type Registry = readonly RegistryEntry[];

/**
 * The routes whose view exists, in route order. A tab whose group root has no view yet keeps a
 * sidebar item of its own, so that it can be reached.
 */
export function buildRegistry(routes: readonly RouteInfo[], views: Readonly<Record<string, View>>): Registry {
  const ready = routes.filter((route) => Object.hasOwn(views, route.id));
  const ids = new Set(ready.map((route) => route.id));
  return ready.map(({ tabOf, ...route }) => ({
    ...route,
    ...(tabOf !== undefined && ids.has(tabOf) ? { tabOf } : {}),
    view: views[route.id],
  }));
}
