// What the parts of the scale settings view share: the configuration as it stands, the ports the
// host reported, the live test reading and the view's actions.
import type { ScaleConfig, ScaleConfigPatch } from "../../devices/scale/logic/scale-config.js";

/** The test reading as shown: "— g" before and after a test, "… g" while waiting for the first frame. */
export interface LiveReading {
  text: string;
  /** Whole grams of the last frame, or null. */
  grams: number | null;
  /** Stability of the last frame, or null without one. */
  stable: boolean | null;
}

export const NO_READING: LiveReading = { text: "— g", grams: null, stable: null };
export const AWAITING_READING: LiveReading = { text: "… g", grams: null, stable: null };

/** A frame as shown: rounded whole grams, or "— g" when it carried no number. */
export function readingOf(grams: number, stable: boolean): LiveReading {
  if (!Number.isFinite(grams)) return NO_READING;
  const rounded = Math.round(grams);
  return { text: `${rounded} g`, grams: rounded, stable };
}

export interface ScaleViewModel {
  readonly config: ScaleConfig;
  /** Ports reported by the host (empty in browser mode). */
  readonly portNames: readonly string[];
  /** Inside the desktop host; in browser mode port choice, search and test are disabled. */
  readonly hostPresent: boolean;
  readonly reading: LiveReading;
  /** A test stream runs (then "■ Stop" can end it). */
  readonly testing: boolean;
  /** Whether "Erweiterte Einstellungen" is unfolded; kept across redraws. */
  advancedOpen: boolean;
  today(): Date;
  /** Writes through at once; returns the normalised configuration for the input to mirror. */
  save(patch: ScaleConfigPatch, options?: { redraw?: boolean }): ScaleConfig;
  /** Registers an element that follows the state; `update` runs now and after every change. */
  follow<T extends HTMLElement>(element: T, update: (element: T) => void): T;
  findScale(event: Event): Promise<void>;
  startTest(): void;
  stopTest(): void;
}
