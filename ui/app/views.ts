// The station's views by route id, gathered from the station areas. A route of the route table
// appears in the navigation once its view is listed here.
import type { View } from "../core/shell/view-contract.js";
import * as AREAS from "./areas.js";

export interface StationArea {
  VIEWS: Readonly<Record<string, View>>;
}

/** One view list from the areas' lists; two areas claiming one route is a programming error. */
export function gatherViews(areas: Readonly<Record<string, StationArea>>): Readonly<Record<string, View>> {
  const views: Record<string, View> = {};
  for (const [area, { VIEWS: own }] of Object.entries(areas)) {
    for (const [route, view] of Object.entries(own)) {
      if (Object.hasOwn(views, route)) throw new Error(`route "${route}" has a view in two areas (one of them "${area}")`);
      views[route] = view;
    }
  }
  return views;
}

export const VIEWS: Readonly<Record<string, View>> = gatherViews(AREAS);
