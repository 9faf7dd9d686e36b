// The one live scale stream of a pack view mount. It starts with the first order opened in pack
// mode and serves every following order, because stopping and restarting it per order made the new
// native stream die silently while the old reader still held the port. Frames carry the generation
// they were started in, so a frame still queued from a stopped or replaced stream never reaches a
// card. The view's end stops only the stream this view started (by its id), never one another view
// (the "Waage" settings) may run.
import { hostBridge, type HostBridge } from "../../../core/host.js";
import type { Lifetime, Release } from "../../../core/kit/lifetime.js";
import { deviceStore, type DeviceStore } from "../../../core/storage/device-store.js";
import type { ScaleConfig } from "../../../devices/scale/logic/scale-config.js";
import { getScaleConfig } from "../../../devices/scale/scale-config-store.js";
import { startScaleStream } from "../../../devices/scale/scale-stream.js";
import {
  acceptFrame,
  markStale,
  NO_STREAM,
  planScaleStart,
  scaleConfigKey,
  SCALE_STALE_MS,
  stopStream,
  type StreamState,
} from "../logic/scale-stream-state.js";

export interface PackScaleListener {
  /** A reading of the running stream in whole grams. */
  frame(grams: number, stable: boolean): void;
  /** The stream started, stopped or went stale: redraw the live line. */
  status(): void;
}

export interface PackScale {
  /** The configuration of the running stream, or null when no scale is configured or it was stopped. */
  config(): ScaleConfig | null;
  /** The last reading in whole grams: the next order's baseline (the parcel may still lie there). */
  lastG(): number | null;
  /** 3 s passed without a frame. */
  stale(): boolean;
  /** An order opened in pack mode: reuse the running stream, or start one with the station's configuration. */
  start(): void;
  /** The start view or a skip: the next start begins a new stream. */
  stop(): void;
  /** Hears the stream until `lifetime` ends. */
  listen(lifetime: Lifetime, listener: PackScaleListener): void;
}

export interface PackScaleDeps {
  bridge?: HostBridge | null;
  store?: DeviceStore;
}

export function createPackScale(viewLifetime: Lifetime, { bridge = hostBridge(), store = deviceStore }: PackScaleDeps = {}): PackScale {
  let state: StreamState = NO_STREAM;
  let config: ScaleConfig | null = null;
  let stopStreamRelease: Release | null = null;
  let cancelStaleTimer: Release = () => {};
  const listeners = new Set<PackScaleListener>();

  const announce = () => listeners.forEach((listener) => listener.status());

  function armStaleTimer(generation: number): void {
    void cancelStaleTimer();
    cancelStaleTimer = viewLifetime.setTimeout(() => {
      state = markStale(state, generation);
      announce();
    }, SCALE_STALE_MS);
  }

  function onFrame(generation: number, grams: number, stable: boolean): void {
    const accepted = acceptFrame(state, generation, grams);
    if (!accepted) return;
    state = accepted.state;
    armStaleTimer(generation);
    listeners.forEach((listener) => listener.frame(accepted.grams, stable));
  }

  function endStream(): void {
    void cancelStaleTimer();
    const release = stopStreamRelease;
    stopStreamRelease = null;
    config = null;
    // Stopping is the host's business; the errors are swallowed there.
    void release?.();
  }

  const scale: PackScale = {
    config: () => config,
    lastG: () => state.lastG,
    stale: () => state.stale,
    start() {
      if (viewLifetime.released) return;
      const stationConfig = getScaleConfig(store);
      const plan = planScaleStart(state, scaleConfigKey(stationConfig, bridge !== null));
      state = plan.state;
      if (plan.action === "reuse") return;
      if (plan.action === "stop") {
        endStream();
        announce();
        return;
      }
      // The host replaces its running stream, so the new one is asked for first. The old one is
      // released afterwards all the same: the host ends a stream only by its own id, so this never
      // touches the new stream, and a stream the host kept (the new start failed) does not run on unseen.
      const previous = stopStreamRelease;
      const generation = state.generation;
      config = stationConfig;
      stopStreamRelease = startScaleStream(stationConfig, (grams, stable) => onFrame(generation, grams, stable), bridge);
      void previous?.();
      armStaleTimer(generation);
      announce();
    },
    stop() {
      state = stopStream(state);
      endStream();
      announce();
    },
    listen(lifetime, listener) {
      listeners.add(listener);
      lifetime.add(() => void listeners.delete(listener));
    },
  };
  viewLifetime.add(() => {
    state = stopStream(state);
    listeners.clear();
    endStream();
  });
  return scale;
}
