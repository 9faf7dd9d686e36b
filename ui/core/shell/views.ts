// The station's views by route id: the one place a new view is added. A route of the registry
// appears in the navigation once its view is listed here.
import type { View } from "./view-contract.js";
import { printerView } from "../../devices/printer-view.js";
import { scaleView } from "../../devices/scale-view.js";

export const VIEWS: Readonly<Record<string, View>> = {
  printer: printerView,
  scale: scaleView,
};
