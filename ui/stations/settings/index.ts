// The settings area: the station's print profiles and its postal scale.
import type { View } from "../../core/shell/view-contract.js";
import { printerView } from "./printer-view.js";
import { scaleView } from "./scale-view.js";

export const VIEWS: Readonly<Record<string, View>> = {
  printer: printerView,
  scale: scaleView,
};
