// The automatic mode of the finish: once nothing is left to decide, the label runs by itself after
// a stop window ("Stopp"). The window is a small state machine over injected time: the view keeps
// a timer and asks it what to do.

/** Stop window of the automatic mode. */
export const AUTO_DELAY_MS = 1500;
/** Per-device setting, "1" or "0"; off by default. */
export const AUTO_SETTING_KEY = "packtisch.automatik";

export const AUTO_TEXTS = Object.freeze({
  toggle: "Automatik",
  tooltip: "Sobald alles gescannt, gewogen und gewählt ist, läuft das Label von selbst und der nächste Auftrag öffnet sich",
  pending: "Label läuft gleich von selbst …",
  stop: "Stopp",
});

export function autoSettingOn(stored: string | null | undefined): boolean {
  return stored === "1";
}

export interface AutoReadyInput {
  enabled: boolean;
  labelGate: boolean;
  openPoints: number;
  busy: boolean;
  hasLabel: boolean;
  dialogOpen: boolean;
  readOnly: boolean;
}

export function autoReady(input: AutoReadyInput): boolean {
  return input.enabled && input.labelGate && input.openPoints === 0 && !input.busy && !input.hasLabel && !input.dialogOpen && !input.readOnly;
}

export interface AutoState {
  orderId: string | null;
  /** The order the packer stopped; the mark belongs to that order only. */
  stoppedFor: string | null;
  /** When the running window started, or null. */
  windowStart: number | null;
}

export const AUTO_IDLE: AutoState = Object.freeze({ orderId: null, stoppedFor: null, windowStart: null });

export type AutoEffect = "start" | "cancel" | null;

/** Opening another order clears the window; the stop mark stays only for the same order. */
export function autoOpenOrder(state: AutoState, orderId: string | null): AutoState {
  return { orderId, stoppedFor: state.stoppedFor === orderId ? state.stoppedFor : null, windowStart: null };
}

/**
 * A finish-bar refresh. `ready` covers everything the view knows (an order is open, the label
 * action exists, the packing reference is complete, `autoReady`). Not ready cancels a running
 * window; ready starts one unless one runs.
 */
export function autoRefresh(state: AutoState, ready: boolean, now: number): { state: AutoState; effect: AutoEffect } {
  const mayRun = ready && state.orderId !== null && state.stoppedFor !== state.orderId;
  if (!mayRun) return state.windowStart === null ? { state, effect: null } : { state: { ...state, windowStart: null }, effect: "cancel" };
  if (state.windowStart !== null) return { state, effect: null };
  return { state: { ...state, windowStart: now }, effect: "start" };
}

/** "Stopp": this order is finished by hand. */
export function autoStop(state: AutoState): AutoState {
  return { ...state, stoppedFor: state.orderId, windowStart: null };
}

/** A label action, or unmount: any window ends. */
export function autoCancel(state: AutoState): AutoState {
  return state.windowStart === null ? state : { ...state, windowStart: null };
}

/**
 * The timer fired: the label runs only when the window has run its time for the same order, that
 * order was not stopped, and the conditions still hold now.
 */
export function autoFire(state: AutoState, now: number, orderId: string | null, readyNow: boolean): { state: AutoState; run: boolean } {
  const due = state.windowStart !== null && now - state.windowStart >= AUTO_DELAY_MS;
  const run = due && readyNow && orderId !== null && orderId === state.orderId && state.stoppedFor !== orderId;
  return { state: { ...state, windowStart: null }, run };
}

/** The learned reference an automatic label is measured against. */
export interface PackReference {
  learnedCartonId: string | null;
  learnedWeightG: number | null;
  learnedDims: readonly (number | null)[];
  chosenCartonId: string | null;
  /** Ids of the materials offered at this station. */
  presetIds: readonly string[];
  weightG: number | null;
  dims: readonly (number | null)[];
}

function allPositive(values: readonly (number | null)[]): boolean {
  return values.every((value) => typeof value === "number" && Number.isFinite(value) && value > 0);
}

/** Learned values with a material exist, that material is chosen and still offered, and every measure is > 0. */
export function autoReferenceComplete(ref: PackReference): boolean {
  if (!ref.learnedCartonId || ref.chosenCartonId !== ref.learnedCartonId || !ref.presetIds.includes(ref.learnedCartonId)) return false;
  return ref.learnedDims.length === 3 && ref.dims.length === 3 && allPositive([ref.learnedWeightG, ...ref.learnedDims, ref.weightG, ...ref.dims]);
}

/** The warning when the last scan or the automatic mode finds no complete packing reference. */
export const NO_REFERENCE_WARNING = Object.freeze({
  title: "Verpacken und wiegen",
  text: "Keine vollständige Gewichts- und Verpackungsreferenz — bitte das Paket verpacken, wiegen und das Label manuell erstellen.",
  durationMs: 8000,
});
