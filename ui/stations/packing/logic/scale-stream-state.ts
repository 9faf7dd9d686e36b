// The life of the live scale stream across orders. One stream serves every order of the packing
// table: stopping and restarting it per order made the new native stream die silently because
// the old reader still held the port. Generation numbers drop frames of a stream that was
// stopped or replaced; 3 s without a frame means the scale delivers nothing.

/** A scale in continuous mode sends all the time. */
export const SCALE_STALE_MS = 3000;

export interface StreamState {
  generation: number;
  /** The configuration the running stream was started with (as JSON), or null when none runs. */
  configKey: string | null;
  /** The last reading in whole grams, kept across orders as the next order's baseline. */
  lastG: number | null;
  stale: boolean;
}

export const NO_STREAM: StreamState = Object.freeze({ generation: 0, configKey: null, lastG: null, stale: false });

export type StartAction = "stop" | "reuse" | "start";

/**
 * The pack view was drawn. Without a configuration any stream stops; a running, fresh stream with
 * the same configuration is reused; else a new one starts without stopping first (the native side
 * replaces a running stream), in a new generation that forgets the last value.
 */
export function planScaleStart(state: StreamState, configKey: string | null): { state: StreamState; action: StartAction } {
  if (configKey === null) return { state: stopStream(state), action: "stop" };
  if (state.configKey === configKey && !state.stale) return { state, action: "reuse" };
  return { state: { generation: state.generation + 1, configKey, lastG: null, stale: false }, action: "start" };
}

/** The start view, a skip or unmount: frames still queued from the old stream are dropped. */
export function stopStream(state: StreamState): StreamState {
  return { generation: state.generation + 1, configKey: null, lastG: null, stale: false };
}

/** The native start failed: no stream is left (packing is never blocked). */
export function startFailed(state: StreamState, generation: number): StreamState {
  return generation === state.generation ? { ...state, configKey: null } : state;
}

/**
 * A frame of the given generation: null when it is dropped (older stream, not a number,
 * negative); else the whole grams and the state with stale cleared (the view re-arms its timer).
 */
export function acceptFrame(state: StreamState, generation: number, grams: unknown): { state: StreamState; grams: number } | null {
  if (generation !== state.generation || state.configKey === null) return null;
  if (typeof grams !== "number" || !Number.isFinite(grams) || grams < 0) return null;
  const whole = Math.round(grams);
  return { state: { ...state, lastG: whole, stale: false }, grams: whole };
}

/** The stale timer of a generation fired. */
export function markStale(state: StreamState, generation: number): StreamState {
  return generation === state.generation && state.configKey !== null ? { ...state, stale: true } : state;
}

/** The stream's configuration key, or null when no scale is configured here (no host, disabled, no port). */
export function scaleConfigKey(config: { enabled: boolean; port: string }, hostPresent: boolean): string | null {
  return hostPresent && config.enabled && config.port.trim() !== "" ? JSON.stringify(config) : null;
}
