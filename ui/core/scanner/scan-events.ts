// The station-wide scan notification: the start-up connects the global scanner capture to
// it, and the mounted view listens. The event's detail is the scanned code.
import type { Release } from "../kit/logic/release.js";

export const SCAN_EVENT = "wms-scan";

export function dispatchStationScan(code: string, target: EventTarget = window): void {
  target.dispatchEvent(new CustomEvent<string>(SCAN_EVENT, { detail: code }));
}

/** Listens to station-wide scans; returns the operation that stops listening. */
export function onStationScan(handler: (code: string) => void, target: EventTarget = window): Release {
  const listener = (event: Event) => handler(String((event as CustomEvent<unknown>).detail ?? ""));
  target.addEventListener(SCAN_EVENT, listener);
  return () => target.removeEventListener(SCAN_EVENT, listener);
}
