// Everything the finish bar and the step bar show for the open order, derived in one place from
// the lines and the inputs of the other cards: progress, open points, the blocker, the label gate
// and the step states.
import { readAddress } from "../../../core/addresses/logic/address-text.js";
import { ensureCountryCode } from "../../../core/addresses/logic/country-codes.js";
import type { Carton } from "../logic/cartons.js";
import type { Dims } from "../logic/line-weight.js";
import { finishBarTexts, labelButtonLook, stepStates, type FinishBarTexts, type LabelButtonLook, type StepState } from "../logic/finish-bar.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { AddressValidation } from "../carriers/logic/carrier-types.js";
import { canCreateLabel } from "../label/logic/label-gate.js";
import { blockerText, customsMissingCount, openPoints, uncheckedComponentTitles, type Blocker, type OpenPoint } from "../logic/pack-finish.js";
import { allPacked, packProgress, type PackLine, type PackProgress } from "../logic/pack-lines.js";
import { isThirdCountry } from "../logic/queue-zones.js";

/** What the pack view and its other cards know that the finish depends on. */
export interface FinishInputs {
  /** Package weight in grams (scale or typed), or null. */
  weightG: number | null;
  /** Articles plus tare, or null when unknown. */
  expectedG: number | null;
  online: boolean;
  hasLabel: boolean;
  /** The carrier card's part of the label gate (for Pakajo a tariff id > 0); true without a card. */
  carrierReady?: boolean;
  /** The chosen carrier's code, lower case. */
  carrierCode?: string | null;
  /** The last carrier address result; only the station's own check ("wms") is an open point. */
  addressResult?: AddressValidation | null;
  /** A label run is pending: the button waits. */
  labelPending?: boolean;
  /** The button's text while a label run shows one. */
  labelBusyText?: string | null;
  /** The chosen packing material and the parcel dimensions: the automatic mode runs only with both. */
  material?: Carton | null;
  dimsMm?: Dims | null;
}

export interface FinishState {
  progress: PackProgress;
  allPacked: boolean;
  points: OpenPoint[];
  blocker: Blocker | null;
  /** The label may be created: all packed, online, no FBA order, a weight > 0, the carrier ready. */
  labelGate: boolean;
  texts: FinishBarTexts;
  look: LabelButtonLook;
  steps: [StepState, StepState, StepState];
}

export interface FinishFacts {
  order: OrderRecord;
  readOnly: boolean;
  lines: readonly PackLine[];
  /** A scale is configured at this station. */
  weighingRequired: boolean;
}

function thirdCountry(order: OrderRecord): boolean {
  return isThirdCountry(ensureCountryCode(readAddress(order.shipping_address)).country_code);
}

/** The open points of the open order: none in read-only mode and after the label. */
function currentOpenPoints({ order, readOnly, lines, weighingRequired }: FinishFacts, inputs: FinishInputs): OpenPoint[] {
  if (readOnly || inputs.hasLabel) return [];
  return openPoints({
    weighingRequired,
    actualG: inputs.weightG,
    expectedG: inputs.expectedG,
    // A definite "not valid" of DHL blocks at label time instead.
    address: inputs.addressResult?.provider === "wms" ? inputs.addressResult : null,
    customsMissing: customsMissingCount(lines, thirdCountry(order)),
    uncheckedComponents: uncheckedComponentTitles(lines),
  });
}

export function finishState(facts: FinishFacts, inputs: FinishInputs): FinishState {
  const progress = packProgress(facts.lines);
  const packed = allPacked(facts.lines);
  const points = currentOpenPoints(facts, inputs);
  const carrierReady = inputs.carrierReady ?? true;
  const pakajoTariffMissing = inputs.carrierCode === "pakajo" && !carrierReady;
  const blocker = blockerText({ online: inputs.online, rest: progress.rest, pakajoTariffMissing, points });
  const labelGate = canCreateLabel({ order: facts.order, allPacked: packed, online: inputs.online, weightG: inputs.weightG, carrierReady });
  return {
    progress,
    allPacked: packed,
    points,
    blocker,
    labelGate,
    texts: finishBarTexts(progress, points.length),
    look: labelButtonLook(points.length, blocker?.hard === true),
    steps: stepStates({ allPacked: packed, routeReady: labelGate && points.length === 0, hasLabel: inputs.hasLabel }),
  };
}
