// The weight card of the pack view: the target comparison and its badge, the source tag, the
// live scale line, and when frames only get recorded. The field's own rules (who may fill it)
// are the scale's weight rules.
import type { CalibrationStatus } from "../../../devices/scale/logic/scale-calibration.js";
import type { ScaleConfig } from "../../../devices/scale/logic/scale-config.js";
import { loadLimitWarning } from "../../../devices/scale/logic/scale-load-limit.js";
import { applyScaleFrame, type WeightChange, type WeightState } from "../../../devices/scale/logic/scale-weight-rules.js";
import { expectedPackageWeight, weightDeviationPct, WEIGHT_TOLERANCE_PCT } from "./pack-finish.js";
import type { OrderRecord } from "./order-record.js";
import { numberOf } from "./order-values.js";

/** The order's expected goods weight in grams, or null. */
export function targetWeightG(order: Pick<OrderRecord, "total_weight">): number | null {
  const grams = numberOf(order.total_weight);
  return Number.isFinite(grams) && grams > 0 ? grams : null;
}

export function targetNote(targetG: number | null): string {
  return targetG === null
    ? "Kein Soll-Gewicht am Auftrag — das Gewicht wird ohne Vergleich übernommen."
    : `Erwartet: ${Math.round(targetG)} g aus den Stammdaten — Hinweis ab ${WEIGHT_TOLERANCE_PCT} % Abweichung.`;
}

export interface WeightBadge {
  text: string;
  warning: boolean;
}

export interface WeightBadgeInput {
  readOnly: boolean;
  actualG: number | null;
  targetG: number | null;
  /** Tare of the chosen packing material. */
  tareG: number | null;
}

/** The badge after a weight change, or null without a weight. */
export function weightBadge({ readOnly, actualG, targetG, tareG }: WeightBadgeInput): WeightBadge | null {
  if (readOnly) return { text: "Nur lesen", warning: false };
  if (actualG === null || !(actualG > 0)) return null;
  const deviation = weightDeviationPct(actualG, expectedPackageWeight(targetG, tareG));
  if (deviation === null) return { text: "erfasst", warning: false };
  if (deviation <= WEIGHT_TOLERANCE_PCT) return { text: "Gewicht plausibel", warning: false };
  return { text: `Abweichung ${Math.round(deviation)} % — bitte prüfen`, warning: true };
}

/** The tag beside the field, or null (hidden). */
export function weightSourceTag(state: Pick<WeightState, "source" | "learnedCount">): { text: string; highlight: boolean } | null {
  switch (state.source) {
    case "learned":
      return { text: `aus Verlauf (${state.learnedCount}×)`, highlight: true };
    case "seed":
      return { text: "Vorschlag aus Stammdaten", highlight: false };
    case "scale":
      return { text: "⚖ von der Waage", highlight: false };
    case "manual":
      return { text: "✎ von Hand", highlight: false };
    default:
      return null;
  }
}

export interface LiveLineInput {
  stale: boolean;
  liveG: number | null;
  liveStable: boolean;
  config: Pick<ScaleConfig, "minLoadG" | "maxLoadG">;
  calibration: CalibrationStatus;
}

export interface LiveLine {
  text: string;
  warning: boolean;
  /** A calibration due soon is only a tooltip. */
  tooltip: string | null;
}

/** The live line under the field (only with a configured scale). Warnings, never locks. */
export function liveLine({ stale, liveG, liveStable, config, calibration }: LiveLineInput): LiveLine {
  const tooltip = calibration.level === "soon" ? calibration.text : null;
  if (stale) return { text: "Waage: keine Daten", warning: true, tooltip };
  if (liveG === null) return { text: "Waage: verbinde …", warning: false, tooltip };
  const parts = [`Waage: ${liveG} g${liveStable ? "" : " …"}`];
  const limit = loadLimitWarning(liveG, config);
  if (limit) parts.push(limit);
  if (calibration.level === "expired") parts.push(calibration.text);
  return { text: parts.join(" · "), warning: parts.length > 1, tooltip };
}

export interface FrameHold {
  hasLabel: boolean;
  readOnly: boolean;
  /** The packer is typing in the weight field: the typing wins. */
  fieldFocused: boolean;
}

/** A frame in the pack view; one without a stable flag counts as stable. */
export function applyPackFrame(state: WeightState, grams: number, stable: boolean | undefined, hold: FrameHold): WeightChange {
  return applyScaleFrame(state, grams, stable !== false, { hold: hold.hasLabel || hold.readOnly || hold.fieldFocused });
}

export const TAKE_SCALE_TEXTS = Object.freeze({
  button: "⚖ übernehmen",
  tooltip: "Aktuellen Waagenwert ins Feld übernehmen (auch über eine Handeingabe)",
});
