import { createHidBurstDetector, isSingleCharacter } from "./burst-detector.js";
import { resolveClock, resolveScannerTiming, restartableTimer, TIMER_LATENESS_MS, type ScannerOptions } from "./scanner-options.js";
import type { Release } from "../kit/logic/release.js";

export interface ScanFieldOptions extends ScannerOptions {
  /** Empty the field when a code is delivered. */
  clearOnEmit?: boolean;
}

/**
 * Binds a capture to one input: a burst ended by Enter or by a pause, or else the typed
 * text on Enter, goes to `onScan` only (never to the page-wide scan notification).
 * Returns the stop operation; after it nothing is delivered any more.
 */
export function bindHidScanField(field: HTMLInputElement | HTMLTextAreaElement, onScan: (code: string) => void, options: ScanFieldOptions = {}): Release {
  if (!field || typeof onScan !== "function") throw new Error("Scannerfeld oder Scan-Callback fehlt.");
  const timing = resolveScannerTiming(options);
  const { now, timers } = resolveClock(options);
  const detector = createHidBurstDetector(timing);
  let stopped = false;

  const deliver = (code: string) => {
    const trimmed = code.trim();
    if (stopped || !trimmed) return;
    if (options.clearOnEmit) field.value = "";
    onScan(trimmed);
  };
  const pauseTimer = restartableTimer(timers, () => {
    const code = detector.flush(now());
    if (code) deliver(code);
  });

  const onKeydown = (event: Event) => {
    const { key } = event as KeyboardEvent;
    if (typeof key !== "string") return; // synthetic presses (autofill) carry no key
    const time = now();
    if (key === "Enter") {
      pauseTimer.cancel();
      const code = (detector.push(key, time) ?? field.value).trim();
      detector.reset();
      if (!code) return;
      event.preventDefault();
      event.stopPropagation();
      deliver(code);
      return;
    }
    detector.push(key, time);
    if (isSingleCharacter(key)) pauseTimer.restart(timing.pauseMs + TIMER_LATENESS_MS);
  };

  field.addEventListener("keydown", onKeydown);
  return () => {
    stopped = true;
    field.removeEventListener("keydown", onKeydown);
    pauseTimer.cancel();
  };
}
