// Timing of the hand scanner (a keyboard-wedge device typing a code as a fast key burst),
// and the clock and timers the captures run on (injectable for tests).

export interface ScannerTiming {
  /** Largest gap between two key presses of one burst. */
  maxInterKeyMs: number;
  /** Quiet time after the last key that ends a burst without an Enter. */
  pauseMs: number;
  /** Fewest characters that count as a scan. */
  minLength: number;
  /** After a burst ended by pause on a button-like element, an Enter this soon is the scanner's suffix. */
  enterSuffixMs: number;
}

export interface ScannerTimers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface ScannerOptions extends Partial<ScannerTiming> {
  /** Monotonic clock in ms. */
  now?: () => number;
  timers?: ScannerTimers;
}

export const SCANNER_DEFAULTS: Readonly<ScannerTiming> = { maxInterKeyMs: 45, pauseMs: 120, minLength: 2, enterSuffixMs: 80 };

/** Timers fire this much after their nominal time, so a key arriving exactly on time still counts. */
export const TIMER_LATENESS_MS = 8;

/** Each option overrides its default only with a positive number; minLength counts whole characters. */
export function resolveScannerTiming(options: Partial<ScannerTiming> = {}): ScannerTiming {
  const pick = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) && value > 0 ? value : fallback);
  return {
    maxInterKeyMs: pick(options.maxInterKeyMs, SCANNER_DEFAULTS.maxInterKeyMs),
    pauseMs: pick(options.pauseMs, SCANNER_DEFAULTS.pauseMs),
    minLength: Math.max(1, Math.trunc(pick(options.minLength, SCANNER_DEFAULTS.minLength))),
    enterSuffixMs: pick(options.enterSuffixMs, SCANNER_DEFAULTS.enterSuffixMs),
  };
}

export function resolveClock(options: ScannerOptions): { now: () => number; timers: ScannerTimers } {
  return {
    now: options.now ?? (() => performance.now()),
    timers: options.timers ?? {
      setTimeout: (callback, ms) => setTimeout(callback, ms),
      clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    },
  };
}

/** A restartable one-shot timer on the given timers. */
export function restartableTimer(timers: ScannerTimers, callback: () => void): { restart(ms: number): void; cancel(): void } {
  let handle: unknown = null;
  const cancel = () => {
    if (handle !== null) timers.clearTimeout(handle);
    handle = null;
  };
  return {
    restart(ms) {
      cancel();
      handle = timers.setTimeout(() => {
        handle = null;
        callback();
      }, ms);
    },
    cancel,
  };
}
