import { createHidBurstDetector, isSingleCharacter } from "./burst-detector.js";
import { isCentralScanField, isScanField, scanTargetClass } from "./scan-targets.js";
import { resolveClock, resolveScannerTiming, restartableTimer, TIMER_LATENESS_MS, type ScannerOptions } from "./scanner-options.js";
import { replayTypeAhead, type TypeAheadState } from "./select-type-ahead.js";
import type { Release } from "../kit/logic/release.js";

const MODIFIER_KEYS = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock"]);

/** Characters collected from a burst typed while a button-like element had focus. */
interface ShieldCollection {
  element: Element;
  chars: string;
  lastTime: number;
}

/** An Enter that the scanner may still send after a burst ended by pause. */
interface PendingSuffix {
  element: Element;
  expires: number;
}

/**
 * Starts the page-wide scanner capture. It sees every key press before the focused element
 * does, delivers complete scans to `onScan` and keeps a scan from clicking a focused button
 * or changing a focused selection. Returns the stop operation.
 */
export function initScanner(onScan: (code: string) => void, options: ScannerOptions = {}): Release {
  const { maxInterKeyMs, pauseMs, minLength, enterSuffixMs } = resolveScannerTiming(options);
  const { now, timers } = resolveClock(options);
  const detector = createHidBurstDetector({ maxInterKeyMs, pauseMs, minLength });
  let burstElement: Element | null = null;
  let collection: ShieldCollection | null = null;
  let suffix: PendingSuffix | null = null;
  let typeAhead: { select: HTMLSelectElement; state: TypeAheadState } | null = null;

  const pauseTimer = restartableTimer(timers, () => {
    const code = detector.flush(now());
    if (code) deliver(code, burstElement);
  });
  const shieldTimer = restartableTimer(timers, () => endCollection(false, true));

  function deliver(code: string, source: Element | null): void {
    const trimmed = code.trim();
    if (!trimmed) return;
    if (isCentralScanField(source)) source.value = "";
    onScan(trimmed);
  }

  /** Ends the shield's collection: delivered when long enough, else replayed as select type-ahead unless cut off. */
  function endCollection(cutOff: boolean, armSuffix = false): void {
    const ended = collection;
    if (!ended) return;
    collection = null;
    shieldTimer.cancel();
    if (ended.chars.length >= minLength) {
      deliver(ended.chars, ended.element);
      if (armSuffix) suffix = { element: ended.element, expires: now() + enterSuffixMs + TIMER_LATENESS_MS };
    } else if (!cutOff && ended.element instanceof HTMLSelectElement) {
      const previous = typeAhead?.select === ended.element ? typeAhead.state : null;
      typeAhead = { select: ended.element, state: replayTypeAhead(ended.element, previous, ended.chars, now()) };
    }
  }

  function onShielded(event: KeyboardEvent, element: Element, time: number): void {
    const { key } = event;
    detector.reset();
    pauseTimer.cancel();

    if (suffix && time > suffix.expires) suffix = null;
    if (suffix && key === "Enter" && suffix.element === element) {
      suffix = null;
      return swallow(event);
    }
    if (suffix && (suffix.element !== element || !MODIFIER_KEYS.has(key))) suffix = null;

    if (key === "Escape") {
      collection = null;
      shieldTimer.cancel();
      return;
    }
    if (MODIFIER_KEYS.has(key)) return;
    if (collection && collection.element !== element) endCollection(true);

    if (key === "Enter") {
      if (collection && collection.chars.length >= minLength) {
        swallow(event);
        const chars = collection.chars;
        collection = null;
        shieldTimer.cancel();
        deliver(chars, element);
      } else {
        endCollection(false);
      }
      return;
    }
    if (event.metaKey || (event.ctrlKey && !event.altKey)) return;
    if (!isSingleCharacter(key)) return endCollection(false);

    if (collection) {
      const gap = time - collection.lastTime;
      if (gap < 0 || gap > maxInterKeyMs) endCollection(true);
    }
    if (element instanceof HTMLSelectElement || (key === " " && collection)) swallow(event);
    collection ??= { element, chars: "", lastTime: time };
    collection.chars += key;
    collection.lastTime = time;
    shieldTimer.restart(pauseMs + TIMER_LATENESS_MS);
  }

  function onCaptured(event: KeyboardEvent, element: Element | null, time: number): void {
    const { key } = event;
    suffix = null;
    endCollection(false);

    const central = isCentralScanField(element);
    if (!central && (isScanField(element) || scanTargetClass(element) === "text-entry")) {
      detector.reset();
      pauseTimer.cancel();
      return;
    }
    if (central && key === "Enter") {
      pauseTimer.cancel();
      const code = (detector.push(key, time) ?? String(element.value ?? "")).trim();
      detector.reset();
      if (!code) return;
      swallow(event);
      return deliver(code, element);
    }
    const code = detector.push(key, time);
    if (key === "Enter") {
      pauseTimer.cancel();
      if (code) {
        swallow(event);
        deliver(code, burstElement);
      }
    } else if (isSingleCharacter(key)) {
      burstElement = element;
      pauseTimer.restart(pauseMs + TIMER_LATENESS_MS);
    }
  }

  const onKeydown = (event: KeyboardEvent) => {
    if (typeof event.key !== "string") return; // synthetic presses (autofill) carry no key
    const element = focusTarget(event);
    const time = now();
    if (scanTargetClass(element) === "shielded") onShielded(event, element!, time);
    else onCaptured(event, element, time);
  };

  window.addEventListener("keydown", onKeydown, true);
  return () => {
    window.removeEventListener("keydown", onKeydown, true);
    pauseTimer.cancel();
    shieldTimer.cancel();
    collection = null;
    suffix = null;
  };
}

function focusTarget(event: KeyboardEvent): Element | null {
  const target = event.target as Node | null;
  if (!target || target.nodeType !== 1) return null;
  const element = target as Element;
  return element === document.body || element === document.documentElement ? null : element;
}

/** Takes a key press away from the page: no default action, no other listener. */
function swallow(event: KeyboardEvent): void {
  event.preventDefault();
  event.stopImmediatePropagation();
}
