// A one-off weighing (returns desk, measuring): wait for the first settled, real load.
import { readGrams } from "./scale-grams.js";
import { MIN_LOAD_G } from "./scale-weight-rules.js";

/**
 * The reading in whole grams once it is stable and at least MIN_LOAD_G, otherwise null (keep
 * waiting). Callers start a stream, finish at the first result or their own time limit, and stop it.
 */
export function oneShotWeight(grams: unknown, stable: unknown): number | null {
  if (stable !== true) return null;
  const reading = readGrams(grams);
  return reading !== null && reading >= MIN_LOAD_G ? reading : null;
}
