// The finish bar at the bottom of the pack view and the step bar under its header: progress, the
// reason a label is blocked, the one primary button, and the way to the label: the hard rule,
// then an override with a reason for every other open point, then the label action, which
// records the override once the label exists. Automatic runs (the "Automatik" window, the last
// scan) never override.
import { hasOpenModal, h, toast } from "../../../core/kit/index.js";
import { hostBridge } from "../../../core/host.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { getScaleConfig } from "../../../devices/scale/scale-config-store.js";
import { LABEL_TEXTS } from "../label/logic/label-texts.js";
import { autoReady, autoReferenceComplete, NO_REFERENCE_WARNING } from "../logic/auto-mode.js";
import type { OpenPoint } from "../logic/pack-finish.js";
import type { OverrideChoice } from "../logic/pack-override.js";
import { trimmedText } from "../logic/order-values.js";
import { scaleConfigKey } from "../logic/scale-stream-state.js";
import { loadStationCartons, loadTenantLearning } from "../materials/station-stores.js";
import type { PackCardContext } from "../pack/pack-card.js";
import { mountAutoMode } from "./auto-mode.js";
import { finishState, type FinishInputs, type FinishState } from "./finish-state.js";
import { askOverride } from "./override-dialog.js";
import { packReference } from "./pack-reference.js";
import { progressRing } from "./progress-ring.js";
import { stepBar } from "./step-bar.js";

export interface LabelRun {
  /** Started by the "Automatik" window or the last scan: no confirmation, no override. */
  automatic: boolean;
  /** The open points the packer overrode, with the reason; recorded after the label. */
  override?: { points: readonly OpenPoint[]; choice: OverrideChoice } | null;
}

export interface FinishBarOptions extends PackCardContext {
  inputs(): FinishInputs;
  /** The label action. Called by the button, by Enter via `requestLabel`, and by the automatic runs. */
  onLabel(run: LabelRun): void;
}

export interface FinishBar {
  /** Inputs changed: recompute open points, bar, steps and Automatik. */
  refresh(): void;
  /** Enter or the button: hard rule, then the override dialog for the other open points, then onLabel. */
  requestLabel(): void;
  /** A scan packed the last unit: the label runs as automatic run when the packing reference is complete. */
  completeAfterScan(): void;
  /** The label gate with the inputs of now. */
  labelGate(): boolean;
}

function labelRunning(inputs: FinishInputs): boolean {
  return inputs.labelPending === true || (inputs.labelBusyText ?? null) !== null;
}

export function mountFinishBar(barHost: HTMLElement, stepHost: HTMLElement, options: FinishBarOptions): FinishBar {
  const { lifetime, order, readOnly } = options;
  const orderId = trimmedText(order.id);
  // The override dialog is open.
  let busy = false;

  const ring = progressRing();
  const count = h("div", { class: "finish-count" });
  const subline = h("div", { class: "finish-subline" });
  const blocker = h("div", { class: "finish-blocker" });
  const button = h("button", { type: "button", class: "finish-label-button" });
  const auto = mountAutoMode({ lifetime, orderId, store: deviceStore, readyNow: () => autoMayRun(current()), run: runAutomatic, onChange: refresh });
  const bar = h(
    "div",
    { class: "finish-bar", role: "region", "aria-label": "Abschluss" },
    h("div", { class: "finish-progress" }, ring.element, h("div", { class: "finish-texts" }, count, subline)),
    blocker,
    h("div", { class: "finish-actions" }, auto.element, button),
  );
  const steps = stepBar();
  barHost.replaceChildren(bar);
  stepHost.replaceChildren(steps.element);
  lifetime.add(() => {
    bar.remove();
    steps.element.remove();
  });
  button.addEventListener("click", () => requestLabel(), { signal: lifetime.signal });
  options.onLinesChange(refresh);

  function current(): { state: FinishState; inputs: FinishInputs } {
    const inputs = options.inputs();
    const weighingRequired = scaleConfigKey(getScaleConfig(), hostBridge() !== null) !== null;
    return { state: finishState({ order, readOnly, lines: options.lines(), weighingRequired }, inputs), inputs };
  }

  function referenceComplete(inputs: FinishInputs): boolean {
    const current = { material: inputs.material ?? null, dimsMm: inputs.dimsMm ?? null, weightG: inputs.weightG };
    return autoReferenceComplete(packReference(options.lines(), current, loadTenantLearning(), loadStationCartons()));
  }

  function autoMayRun({ state, inputs }: { state: FinishState; inputs: FinishInputs }): boolean {
    const ready = autoReady({
      enabled: auto.enabled(),
      labelGate: state.labelGate,
      openPoints: state.points.length,
      busy: busy || labelRunning(inputs),
      hasLabel: inputs.hasLabel,
      dialogOpen: hasOpenModal(),
      readOnly,
    });
    return ready && referenceComplete(inputs);
  }

  function draw({ state, inputs }: { state: FinishState; inputs: FinishInputs }): void {
    bar.hidden = readOnly || inputs.hasLabel;
    steps.element.hidden = readOnly;
    ring.show(state.texts.ringOffset, state.texts.pctText);
    count.textContent = state.texts.countText;
    subline.textContent = state.texts.subline;
    blocker.textContent = state.blocker?.text ?? "";
    blocker.hidden = state.blocker === null;
    blocker.dataset.hard = String(state.blocker?.hard === true);
    button.textContent = inputs.labelBusyText ?? state.look.text;
    button.classList.toggle("primary", !state.look.warning);
    button.classList.toggle("is-warning", state.look.warning);
    button.disabled = busy || labelRunning(inputs) || !state.labelGate;
    button.setAttribute("aria-busy", String(busy || labelRunning(inputs)));
    steps.show(state.steps);
  }

  function refresh(): void {
    if (lifetime.released) return;
    const now = current();
    draw(now);
    auto.refresh(autoMayRun(now));
  }

  /** Runs `work` as the one thing this bar does now; the bar shows it as busy meanwhile. */
  async function exclusively(work: () => Promise<void>): Promise<void> {
    busy = true;
    refresh();
    try {
      await work();
    } finally {
      busy = false;
      refresh();
    }
  }

  function requestLabel(): void {
    if (busy || readOnly || lifetime.released) return;
    auto.cancel();
    const { state, inputs } = current();
    if (inputs.hasLabel || labelRunning(inputs)) return;
    if (!state.labelGate) {
      if (state.blocker) toast(state.blocker.text, { type: "warn", title: "Label" });
      return;
    }
    if (state.points.length === 0) {
      options.onLabel({ automatic: false });
      return;
    }
    void exclusively(async () => {
      const choice = await askOverride(state.points, lifetime);
      if (choice && !lifetime.released) options.onLabel({ automatic: false, override: { points: state.points, choice } });
    });
  }

  function runAutomatic(): void {
    if (busy || readOnly || lifetime.released) return;
    auto.cancel();
    const { state, inputs } = current();
    if (inputs.hasLabel || labelRunning(inputs)) return;
    if (!referenceComplete(inputs)) {
      toast(NO_REFERENCE_WARNING.text, { type: "warn", title: NO_REFERENCE_WARNING.title, timeout: NO_REFERENCE_WARNING.durationMs });
      return;
    }
    if (!state.labelGate) {
      toast(LABEL_TEXTS.autoHalted, { type: "warn", title: "Label" });
      return;
    }
    // An automatic run never overrides: open points wait for the packer.
    if (state.points.length > 0) return;
    auto.spend();
    options.onLabel({ automatic: true });
  }

  refresh();
  return { refresh, requestLabel, completeAfterScan: runAutomatic, labelGate: () => current().state.labelGate };
}
