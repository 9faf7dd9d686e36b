// How long the scale's legal calibration still holds. An expired calibration is a warning to
// the packer, never a block.
import { formatGermanDate } from "../../../core/kit/logic/german-date.js";
import { isCalendarDate, type ScaleConfig } from "./scale-config.js";

export const CALIBRATION_WARN_DAYS = 30;

export type CalibrationLevel = "unknown" | "expired" | "soon" | "ok";

export interface CalibrationStatus {
  level: CalibrationLevel;
  /** Whole days from today to the end of the calibration; null when none is recorded. */
  days: number | null;
  text: string;
}

const DAY_MS = 86_400_000;

export function calibrationStatus(config: Pick<ScaleConfig, "calibratedUntil">, now: Date): CalibrationStatus {
  const until = typeof config.calibratedUntil === "string" ? config.calibratedUntil.trim() : "";
  if (!isCalendarDate(until)) return { level: "unknown", days: null, text: "Eichung nicht hinterlegt" };

  const [year, month, day] = until.split("-").map(Number);
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  // Rounded, since a day across a daylight-saving change is an hour shorter or longer.
  const days = Math.round((new Date(year, month - 1, day).getTime() - today.getTime()) / DAY_MS);
  const date = formatGermanDate(until);
  if (days < 0) return { level: "expired", days, text: `Eichung seit ${date} abgelaufen` };
  if (days <= CALIBRATION_WARN_DAYS) {
    const when = days === 0 ? "heute" : `in ${days} Tagen`;
    return { level: "soon", days, text: `Eichung läuft am ${date} ab (${when})` };
  }
  return { level: "ok", days, text: `Geeicht bis ${date}` };
}
