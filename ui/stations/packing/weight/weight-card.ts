// The weight card of the pack view ("Paketgewicht"): the parcel's weight as it goes to the
// carrier. It opens with the learned or master-data suggestion, follows the live scale under the
// scale's weight rules, and can always be typed over. Each order gets its own card and weight
// state; the scale stream belongs to the view and outlives the card.
import { controlProblem, markControl } from "../../../core/kit/form-validation.js";
import { h } from "../../../core/kit/dom.js";
import { calibrationStatus, type CalibrationStatus } from "../../../devices/scale/logic/scale-calibration.js";
import type { ScaleConfig } from "../../../devices/scale/logic/scale-config.js";
import {
  applyManualInput,
  canTakeScaleValue,
  initWeight,
  takeScaleValue,
  type WeightChange,
  type WeightState,
} from "../../../devices/scale/logic/scale-weight-rules.js";
import { expectedPackageWeight } from "../logic/pack-finish.js";
import { prefillFor } from "../logic/pack-prefill.js";
import { applyPackFrame, liveLine, TAKE_SCALE_TEXTS, targetNote, targetWeightG, weightBadge, weightSourceTag } from "../logic/pack-weight.js";
import { loadTenantLearning } from "../materials/station-stores.js";
import type { PackCardContext } from "../pack/pack-card.js";
import { readTypedWeight } from "./logic/typed-weight.js";
import type { PackScale } from "./pack-scale.js";

export interface WeightCardOptions extends PackCardContext {
  scale: PackScale;
  /** Tare of the chosen packing material, or null. */
  tareG(): number | null;
  /** After every change of the weight. */
  onChange(): void;
  /** A label exists for the order: scale values are shown live but no longer taken. */
  hasLabel?(): boolean;
}

export interface WeightCard {
  /** Package weight in grams (scale or typed), or null. */
  weightG(): number | null;
  /** Articles + tare, or null when unknown. */
  expectedG(): number | null;
  /** The tare changed: redraw the comparison. */
  refresh(): void;
}

export function mountWeightCard(host: HTMLElement, options: WeightCardOptions): WeightCard {
  const { lifetime, order, readOnly, scale } = options;
  const hasLabel = () => options.hasLabel?.() ?? false;
  const targetG = targetWeightG(order);
  let suggestion = prefillFor(options.lines(), loadTenantLearning());
  /** The packer typed or took the scale value: the suggestion no longer follows the lines. */
  let decided = false;

  if (!readOnly) scale.start();
  let state: WeightState = initWeight({ ...suggestion, liveG: scale.lastG() });

  const input = h("input", {
    class: "pack-weight-input",
    type: "text",
    inputmode: "decimal",
    autocomplete: "off",
    spellcheck: false,
    "aria-label": "Paketgewicht in Gramm",
    disabled: readOnly,
    lifetime,
    onInput: typed,
    onChange: showTypedProblem,
  });
  const take = h(
    "button",
    { class: "pack-weight-take", type: "button", title: TAKE_SCALE_TEXTS.tooltip, lifetime, onClick: takeFromScale },
    TAKE_SCALE_TEXTS.button,
  );
  const source = h("span", { class: "pack-weight-source" });
  const badge = h("span", { class: "badge pack-weight-badge" });
  const meta = h("div", { class: "pack-weight-meta" }, source, badge);
  // No live region: a scale sends several lines a second.
  const live = h("p", { class: "pack-weight-live" });
  host.replaceChildren(
    h(
      "section",
      { class: "pack-weight-card", "aria-label": "Paketgewicht" },
      h("header", { class: "pack-weight-head" }, h("h3", null, "Paketgewicht"), h("span", { class: "pack-weight-sub" }, "geht so an den Carrier")),
      h("div", { class: "pack-weight-entry" }, h("div", { class: "pack-weight-field" }, input, h("span", { class: "pack-weight-unit" }, "g")), take),
      meta,
      live,
      h("p", { class: "pack-weight-note" }, targetNote(targetG)),
    ),
  );
  lifetime.add(() => host.replaceChildren());

  function showValue(): void {
    input.value = state.valueG === null ? "" : String(state.valueG);
    input.setCustomValidity("");
    markControl(input, null);
  }

  /** Every keystroke applies the manual rule: a weight locks the scale out, an empty field releases it. */
  function typed(): void {
    decided = true;
    const entry = readTypedWeight(input.value);
    input.setCustomValidity(entry.problem ?? "");
    if (input.hasAttribute("aria-invalid")) markControl(input, controlProblem(input));
    state = applyManualInput(state, entry.grams ?? "");
    weightChanged();
    drawLive();
  }

  /** Leaving the field: a refused entry is named; an accepted one is shown as the grams it counts as. */
  function showTypedProblem(): void {
    const problem = controlProblem(input);
    markControl(input, problem);
    if (!problem) input.value = state.valueG === null ? input.value.trim() : String(state.valueG);
  }

  function takeFromScale(): void {
    if (hasLabel()) return;
    decided = true;
    apply(takeScaleValue(state));
  }

  function apply(change: WeightChange): void {
    state = change.state;
    if (change.changed) {
      showValue();
      weightChanged();
    }
    drawLive();
  }

  function weightChanged(): void {
    drawSource();
    drawBadge();
    if (!readOnly) options.onChange();
  }

  function drawSource(): void {
    const tag = weightSourceTag(state);
    source.textContent = tag?.text ?? "";
    source.hidden = tag === null;
    source.classList.toggle("is-learned", tag?.highlight === true);
    meta.hidden = source.hidden && badge.hidden;
  }

  function drawBadge(): void {
    const shown = weightBadge({ readOnly, actualG: state.valueG, targetG, tareG: options.tareG() });
    badge.textContent = shown?.text ?? "";
    badge.hidden = shown === null;
    badge.classList.toggle("is-warning", shown?.warning === true);
    meta.hidden = source.hidden && badge.hidden;
  }

  let calibration: { config: ScaleConfig; status: CalibrationStatus } | null = null;
  function calibrationOf(config: ScaleConfig): CalibrationStatus {
    if (calibration?.config !== config) calibration = { config, status: calibrationStatus(config, new Date()) };
    return calibration.status;
  }

  /** The live line and the take button exist only with a configured scale, and never in read-only mode. */
  function drawLive(): void {
    const config = readOnly ? null : scale.config();
    live.hidden = take.hidden = config === null;
    if (config === null) return;
    const line = liveLine({ stale: scale.stale(), liveG: scale.lastG(), liveStable: state.liveStable, config, calibration: calibrationOf(config) });
    live.textContent = line.text;
    live.classList.toggle("is-warning", line.warning);
    if (line.tooltip) live.title = line.tooltip;
    else live.removeAttribute("title");
    take.disabled = hasLabel() || !canTakeScaleValue(state);
  }

  // Sets are expanded after opening, which changes the article combination once: the suggestion
  // follows it until the packer or the scale has filled the field.
  options.onLinesChange(() => {
    if (readOnly || decided || state.source === "scale") return;
    const next = prefillFor(options.lines(), loadTenantLearning());
    if (next.sig === suggestion.sig) return;
    suggestion = next;
    const { valueG, source, learnedCount } = initWeight(next);
    apply({
      state: { ...state, valueG, source, learnedCount },
      changed: valueG !== state.valueG || source !== state.source || learnedCount !== state.learnedCount,
    });
  });

  scale.listen(lifetime, {
    frame(grams, stable) {
      apply(applyPackFrame(state, grams, stable, { hasLabel: hasLabel(), readOnly, fieldFocused: document.activeElement === input }));
    },
    status: drawLive,
  });

  showValue();
  drawSource();
  drawBadge();
  drawLive();

  return {
    weightG: () => state.valueG,
    expectedG: () => expectedPackageWeight(targetG, options.tareG()),
    refresh: drawBadge,
  };
}
