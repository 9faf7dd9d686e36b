// The event stream as the navigation shell drives it: entering the shell starts the stream and
// shows its indicator in the top bar's slot; a session change stops the stream. Entering again
// (after a failed session change) reuses the indicator already in that slot.
import type { Release } from "../kit/logic/release.js";
import type { StatusSource } from "./missed-events.js";
import { mountRealtimeIndicator } from "./realtime-indicator.js";
import { sse } from "./wms-events.js";

export interface RealtimeStream extends StatusSource {
  start(): void;
  stop(): void;
}

export interface ShellRealtime {
  start(indicatorSlot: HTMLElement): void;
  stop(): void;
}

export function createShellRealtime(stream: RealtimeStream = sse): ShellRealtime {
  let mounted: { slot: HTMLElement; release: Release } | null = null;
  return {
    start(indicatorSlot) {
      if (mounted?.slot !== indicatorSlot) {
        void mounted?.release();
        mounted = { slot: indicatorSlot, release: mountRealtimeIndicator(indicatorSlot, stream) };
      }
      stream.start();
    },
    stop() {
      stream.stop();
    },
  };
}
