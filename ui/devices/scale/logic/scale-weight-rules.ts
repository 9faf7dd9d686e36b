// Who may fill the actual-weight field of the packing station, and when. The scale follows the
// parcel, but never overwrites a weight the packer typed, never takes the previous order's parcel
// for the new one, and never empties the field when the parcel is lifted off.
import { readGrams, readPositiveGrams } from "./scale-grams.js";

/** Below this the scale counts as empty (zero drift, tare rest). */
export const MIN_LOAD_G = 10;
/** A load change of at least this much against the baseline replaces a suggestion. */
export const MIN_DELTA_G = 10;

export type WeightSource = "learned" | "seed" | "scale" | "manual";

/** The weight field of one open order. */
export interface WeightState {
  /** The weight in the field, whole grams, or null (empty). */
  valueG: number | null;
  source: WeightSource | null;
  /** Shipments the learned value is based on (at least 1). */
  learnedCount: number;
  /** The last scale reading seen. */
  liveG: number | null;
  liveStable: boolean;
  /** The first reading seen since the order was opened: the parcel that may still lie there from the previous order. */
  baselineG: number | null;
  /** The scale was empty since the order was opened or the last manual entry: the next stable load is a new parcel. */
  armed: boolean;
}

export interface WeightChange {
  state: WeightState;
  /** Whether the field's value changed. */
  changed: boolean;
}

export interface WeightOpening {
  learnedG?: unknown;
  learnedCount?: unknown;
  seedG?: unknown;
  /** The last reading of the stream, which keeps running across orders. */
  liveG?: unknown;
}

/** A fresh weight field for a newly opened order: learned weight, else master data, else empty. */
export function initWeight({ learnedG, learnedCount, seedG, liveG }: WeightOpening): WeightState {
  const learned = readPositiveGrams(learnedG);
  const seed = readPositiveGrams(seedG);
  const live = readGrams(liveG);
  const count = typeof learnedCount === "number" || typeof learnedCount === "string" ? Math.round(Number(learnedCount)) : NaN;
  return {
    valueG: learned ?? seed,
    source: learned !== null ? "learned" : seed !== null ? "seed" : null,
    learnedCount: count > 0 ? count : 1,
    liveG: live,
    liveStable: false,
    baselineG: live,
    armed: isEmptyScale(live),
  };
}

/** One scale reading. With `hold` the reading is only recorded (the packer is typing, or the label exists). */
export function applyScaleFrame(state: WeightState, grams: unknown, stable: boolean, { hold = false }: { hold?: boolean } = {}): WeightChange {
  const reading = readGrams(grams);
  if (reading === null) return { state, changed: false };

  const baseline = state.baselineG;
  const seen: WeightState = { ...state, liveG: reading, liveStable: stable === true, baselineG: baseline ?? reading };
  if (isEmptyScale(reading)) return { state: { ...seen, armed: true }, changed: false };
  // A load seen first may be the previous order's parcel.
  if (baseline === null || hold || stable !== true) return { state: seen, changed: false };
  if (!mayTake(state, reading, baseline)) return { state: seen, changed: false };

  const changed = !(state.source === "scale" && state.valueG === reading);
  return { state: { ...seen, valueG: reading, source: "scale", armed: false }, changed };
}

function mayTake(state: WeightState, reading: number, baseline: number): boolean {
  switch (state.source) {
    case "scale":
      return true;
    case "manual":
      return state.armed;
    default:
      return state.armed || Math.abs(reading - baseline) >= MIN_DELTA_G;
  }
}

/**
 * A keystroke in the field. A positive weight locks the scale out until a parcel is newly placed
 * or the scale value is taken explicitly; anything else empties the field and releases the scale,
 * which may then fill it again as on opening.
 */
export function applyManualInput(state: WeightState, text: unknown): WeightState {
  const typed = readPositiveGrams(text);
  const scaleEmpty = isEmptyScale(state.liveG);
  if (typed === null) return { ...state, valueG: null, source: null, baselineG: state.liveG, armed: state.armed || scaleEmpty };
  return { ...state, valueG: typed, source: "manual", armed: scaleEmpty };
}

/** The last reading is stable, a real load, and not what the field already holds from the scale. */
export function canTakeScaleValue(state: WeightState): boolean {
  if (!state.liveStable || state.liveG === null || state.liveG < MIN_LOAD_G) return false;
  return state.source !== "scale" || state.valueG !== state.liveG;
}

/** The packer takes the scale value explicitly; this also lifts a manual lock. */
export function takeScaleValue(state: WeightState): WeightChange {
  if (!canTakeScaleValue(state)) return { state, changed: false };
  return { state: { ...state, valueG: state.liveG, source: "scale", armed: false }, changed: true };
}

function isEmptyScale(grams: number | null): boolean {
  return grams !== null && grams < MIN_LOAD_G;
}
