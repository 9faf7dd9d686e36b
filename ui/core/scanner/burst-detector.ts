import { resolveScannerTiming, type ScannerTiming } from "./scanner-options.js";

export interface HidBurstDetector {
  /** Feeds one key press; returns a finished code (Enter) or null. */
  push(key: string, time: number): string | null;
  /** Finishes a burst that has been quiet for pauseMs; returns its code or null. */
  flush(time: number): string | null;
  reset(): void;
}

/** Whether a key value is one character (a code point), as opposed to a named key such as "Shift". */
export function isSingleCharacter(key: string): boolean {
  if (key.length === 0 || key.length > 2) return false;
  return key.length === 1 || (key.codePointAt(0) ?? 0) > 0xffff;
}

/** Tells scanner bursts from typing by the gaps between key presses. Pure: time is passed in. */
export function createHidBurstDetector(options: Partial<ScannerTiming> = {}): HidBurstDetector {
  const { maxInterKeyMs, pauseMs, minLength } = resolveScannerTiming(options);
  let buffer = "";
  let lastKeyTime = 0;

  const finish = (): string | null => {
    const code = buffer.length >= minLength ? buffer : null;
    buffer = "";
    return code;
  };

  return {
    push(key, time) {
      if (typeof time !== "number" || !Number.isFinite(time)) throw new Error("Scanner-Zeitstempel fehlt.");
      if (key === "Enter") return finish();
      if (key === "Escape") {
        buffer = "";
        return null;
      }
      if (!isSingleCharacter(key)) return null;
      const gap = time - lastKeyTime;
      if (buffer && (gap < 0 || gap > maxInterKeyMs)) buffer = "";
      buffer += key;
      lastKeyTime = time;
      return null;
    },
    flush(time) {
      if (!buffer || !(time - lastKeyTime >= pauseMs)) return null;
      return finish();
    },
    reset() {
      buffer = "";
    },
  };
}
