// "Automatik" in the finish bar: the toggle stored per device, and the stop window that runs the
// label by itself once nothing is left to decide, unless the packer presses "Stopp".
import { h } from "../../../core/kit/index.js";
import type { Lifetime, Release } from "../../../core/kit/lifetime.js";
import type { DeviceStore } from "../../../core/storage/device-store.js";
import {
  AUTO_DELAY_MS,
  AUTO_IDLE,
  AUTO_SETTING_KEY,
  AUTO_TEXTS,
  autoCancel,
  autoFire,
  autoOpenOrder,
  autoRefresh,
  autoSettingOn,
  autoStop,
  type AutoState,
} from "../logic/auto-mode.js";

// One pack view, so one automatic mode: the packer's "Stopp" must survive the order being drawn
// again (a reload of the same order), and ends when another order opens.
let state: AutoState = AUTO_IDLE;

export interface AutoModeOptions {
  lifetime: Lifetime;
  orderId: string;
  store: DeviceStore;
  /** Everything the mode needs is true now (asked again when the window ends). */
  readyNow(): boolean;
  /** The automatic label run. */
  run(): void;
  /** The toggle or "Stopp" changed what the bar shows. */
  onChange(): void;
  now?: () => number;
}

export interface AutoMode {
  readonly element: HTMLElement;
  enabled(): boolean;
  /** A finish-bar refresh: start the window when ready, cancel it when not. */
  refresh(ready: boolean): void;
  /** A label action began: the window ends. */
  cancel(): void;
  /**
   * An automatic run started for this order: like "Stopp", no window opens for it again. A label
   * run that failed or got no answer is never repeated by itself; the packer finishes by hand.
   */
  spend(): void;
}

export function mountAutoMode({ lifetime, orderId, store, readyNow, run, onChange, now = Date.now }: AutoModeOptions): AutoMode {
  state = autoOpenOrder(state, orderId);
  let stopTimer: Release | null = null;

  const toggle = h("input", { type: "checkbox", class: "finish-auto-check", checked: autoSettingOn(store.get(AUTO_SETTING_KEY)) });
  const stop = h("button", { type: "button", class: "finish-auto-stop danger" }, AUTO_TEXTS.stop);
  const pending = h("div", { class: "finish-auto-pending", role: "status", hidden: true }, h("span", null, AUTO_TEXTS.pending), stop);
  const element = h(
    "div",
    { class: "finish-auto" },
    h("label", { class: "finish-auto-toggle", title: AUTO_TEXTS.tooltip }, toggle, h("span", null, AUTO_TEXTS.toggle)),
    pending,
  );

  function endWindow(): void {
    stopTimer?.();
    stopTimer = null;
    pending.hidden = true;
  }

  function fire(): void {
    const fired = autoFire(state, now(), orderId, readyNow());
    state = fired.state;
    endWindow();
    if (fired.run) run();
  }

  toggle.addEventListener(
    "change",
    () => {
      store.set(AUTO_SETTING_KEY, toggle.checked ? "1" : "0");
      onChange();
    },
    { signal: lifetime.signal },
  );
  stop.addEventListener(
    "click",
    () => {
      mode.spend();
      onChange();
    },
    { signal: lifetime.signal },
  );

  const mode: AutoMode = {
    element,
    enabled: () => toggle.checked,
    refresh(ready) {
      const next = autoRefresh(state, ready, now());
      state = next.state;
      if (next.effect === "cancel") endWindow();
      if (next.effect === "start") {
        pending.hidden = false;
        stopTimer = lifetime.setTimeout(fire, AUTO_DELAY_MS);
      }
    },
    cancel() {
      // Only this bar's own window: a bar ending late must not touch the next order's.
      if (stopTimer) state = autoCancel(state);
      endWindow();
    },
    spend() {
      state = autoStop(state);
      endWindow();
    },
  };
  lifetime.add(() => mode.cancel());
  return mode;
}
