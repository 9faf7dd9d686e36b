// Readings outside the load range on the scale's type plate are shown with a warning: the scale
// does not weigh reliably there. A warning only, never a block.
import type { ScaleConfig } from "./scale-config.js";

/** The warning for a reading in grams, or an empty text. */
export function loadLimitWarning(grams: number, config: Pick<ScaleConfig, "minLoadG" | "maxLoadG">): string {
  if (!(grams > 0)) return "";
  if (config.maxLoadG !== null && grams > config.maxLoadG) {
    return `Über der Höchstlast der Waage (${config.maxLoadG} g) — Anzeige nicht verlässlich.`;
  }
  if (config.minLoadG !== null && grams < config.minLoadG) {
    return `Unter der Mindestlast der Waage (${config.minLoadG} g) — Anzeige nicht verlässlich.`;
  }
  return "";
}
