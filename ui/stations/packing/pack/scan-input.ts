// The article scan field of the pack view. A code the order knows counts at once, without Enter;
// anything else is processed after a short pause, so a typed code that matches no line still gets
// its answer. Enter processes at once. Processing empties the field and keeps the focus in it.
import { h } from "../../../core/kit/index.js";
import type { Lifetime, Release } from "../../../core/kit/lifetime.js";
import { SCAN_SETTLE_MS } from "../logic/pack-scan.js";
import { PACK_VIEW_TEXTS } from "../logic/pack-navigation.js";

export interface ScanInput {
  readonly element: HTMLInputElement;
  /** Locks the field (read-only view) or opens it again. */
  setLocked(locked: boolean): void;
  focus(): void;
}

export interface ScanInputOptions {
  /** Whether the code stands for a selected line (then it counts without waiting). */
  isKnown(code: string): boolean;
  onCode(code: string): void;
}

export function scanInput(life: Lifetime, { isKnown, onCode }: ScanInputOptions): ScanInput {
  const element = h("input", {
    type: "text",
    class: "pack-scan-input",
    placeholder: PACK_VIEW_TEXTS.scanPlaceholder,
    "aria-label": "Artikel scannen",
    autocomplete: "off",
    spellcheck: false,
    // A scan field of its own: the page-wide capture leaves its keys to it.
    "data-scan": "1",
  });
  let settle: Release | null = null;

  function process(): void {
    settle?.();
    settle = null;
    const code = element.value.trim();
    element.value = "";
    element.focus({ preventScroll: true });
    if (code) onCode(code);
  }

  element.addEventListener(
    "input",
    () => {
      settle?.();
      settle = null;
      const code = element.value.trim();
      if (code === "") return;
      if (isKnown(code)) process();
      else settle = life.setTimeout(process, SCAN_SETTLE_MS);
    },
    { signal: life.signal },
  );
  element.addEventListener(
    "keydown",
    (event) => {
      if (event.key !== "Enter") return;
      // Enter in the field is the scanner's end of code, never the label action.
      event.preventDefault();
      event.stopPropagation();
      process();
    },
    { signal: life.signal },
  );

  return {
    element,
    setLocked(locked) {
      element.disabled = locked;
      element.placeholder = locked ? PACK_VIEW_TEXTS.scanLocked : PACK_VIEW_TEXTS.scanPlaceholder;
    },
    focus: () => element.focus({ preventScroll: true }),
  };
}
