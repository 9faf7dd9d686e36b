// The label sequence up to the booking: the gate, the frozen origin, the address, the DHL check,
// the packer's confirmations, the fresh look at the order and the subset rule, then the booking
// exactly once. Returns the shipment's label, or null when the run stopped (the packer was told).
import { ApiError } from "../../../core/api/error.js";
import type { CarrierAdapter } from "../carriers/carrier-adapter.js";
import type { LabelResult, Shipment } from "../carriers/logic/carrier-types.js";
import { destinationA2, invalidCountryText } from "../carriers/logic/destination.js";
import type { OrderRecord } from "../logic/order-record.js";
import { orderNumberText } from "../logic/pack-preflight.js";
import type { LabelBooking } from "./label-booking.js";
import { labelPreflight } from "./logic/label-preflight.js";
import { bagSentence, buildPackContext, type LabelOrigin } from "./logic/label-origin.js";
import { subsetVerdict } from "./logic/label-subset.js";
import { BLOCKED_TITLE, BUTTON_TEXTS, confirmLabelText, dhlInvalidText, LABEL_TEXTS, LABEL_TITLE, recoveredText } from "./logic/label-texts.js";

export interface Notice {
  text: string;
  title: string;
  tone: "ok" | "warn" | "error";
  timeoutMs?: number;
}

/** What the checks need from the station; the flow provides it. */
export interface CheckEnv {
  adapter: CarrierAdapter;
  booking: LabelBooking;
  /** GET /api/orders/{id}; null when it could not be read. */
  readOrder(orderId: string): Promise<OrderRecord | null>;
  confirm(title: string, text: string): Promise<boolean>;
  /** Shown only while the origin is active. */
  notify(notice: Notice): void;
  setButtonText(text: string): void;
}

export type CheckOutcome =
  | { kind: "stopped" }
  /** The order was shipped elsewhere: no label, it is shown as shipped. */
  | { kind: "already-shipped"; trackingNumber: string | null }
  | { kind: "label"; label: LabelResult | Shipment; recovered: boolean; wholeOrder: boolean };

const STOPPED: CheckOutcome = { kind: "stopped" };

/** Steps 4 to 6: address, DHL's own check, the bag rule and the packer's yes. */
async function approved(origin: LabelOrigin, env: CheckEnv): Promise<boolean> {
  if (destinationA2(origin.order) === null) {
    env.notify({ text: invalidCountryText(origin.order), title: BLOCKED_TITLE, tone: "warn" });
    return false;
  }
  if (origin.carrierCode === "dhl" && env.adapter.validateAddress) {
    env.setButtonText(BUTTON_TEXTS.checkingDhl);
    // A check that fails (network, configuration) proves nothing and does not stop the label.
    const result = await env.adapter.validateAddress(buildPackContext(origin)).catch(() => null);
    if (result && !result.valid) {
      env.notify({ text: dhlInvalidText(result.messages), title: BLOCKED_TITLE, tone: "warn" });
      return false;
    }
  }
  const bag = bagSentence(origin);
  if (origin.automatic) {
    if (bag) env.notify({ text: LABEL_TEXTS.checkDims + bag, title: BLOCKED_TITLE, tone: "warn" });
    return bag === "";
  }
  const carrier = origin.carrierCode.toUpperCase();
  return env.confirm(LABEL_TEXTS.confirmTitle, confirmLabelText(orderNumberText(origin.order), carrier) + bag);
}

/** The outcome of a booking whose answer is unknown, in words the packer can act on. */
function unknownNotice(error: unknown): Notice {
  const text = error instanceof ApiError ? LABEL_TEXTS.outcomeUnknown : error instanceof Error ? error.message : String(error);
  return { text, title: LABEL_TITLE, tone: "error", timeoutMs: 12_000 };
}

export async function checkAndBook(origin: LabelOrigin, env: CheckEnv): Promise<CheckOutcome> {
  if (!(await approved(origin, env))) return STOPPED;
  env.setButtonText(BUTTON_TEXTS.creating);

  // An earlier booking of this order whose answer never came: its label may be on the order.
  const pending = await env.booking.checkPending(origin.orderId);
  if (pending.kind === "recovered") {
    env.notify({ text: recoveredText(pending.shipment.trackingNumber), title: LABEL_TEXTS.recoveredTitle, tone: "ok", timeoutMs: 8000 });
    // Booked by an earlier run, which asked the packer about a subset already.
    const wholeOrder = subsetVerdict(origin.lines, origin.carrierCode, false).kind === "confirm";
    return { kind: "label", label: pending.shipment, recovered: true, wholeOrder };
  }
  if (pending.kind === "unsettled" && origin.automatic) {
    env.notify({ text: LABEL_TEXTS.pendingAutomatic, title: LABEL_TITLE, tone: "warn", timeoutMs: 12_000 });
    return STOPPED;
  }

  const fresh = await env.readOrder(origin.orderId);
  const verdict = labelPreflight(fresh, origin, origin.automatic);
  if (verdict.kind === "shipped") {
    env.notify({ text: verdict.text, title: verdict.title, tone: "warn" });
    return { kind: "already-shipped", trackingNumber: verdict.trackingNumber };
  }
  if (verdict.kind === "refuse") {
    env.notify({ text: verdict.text, title: verdict.title, tone: "error" });
    return STOPPED;
  }
  if (verdict.kind === "confirm" && !(await env.confirm(verdict.title, verdict.text))) return STOPPED;

  const subset = subsetVerdict(origin.lines, origin.carrierCode, origin.automatic);
  if (subset.kind === "refuse") {
    env.notify({ text: subset.text, title: subset.title, tone: "error" });
    return STOPPED;
  }
  if (subset.kind === "confirm" && !(await env.confirm(subset.title, subset.text))) return STOPPED;
  const wholeOrder = subset.kind === "confirm";

  const outcome = await env.booking.book(buildPackContext(origin), fresh ?? origin.order);
  switch (outcome.kind) {
    case "booked":
      return { kind: "label", label: outcome.result, recovered: false, wholeOrder };
    case "recovered":
      env.notify({ text: recoveredText(outcome.shipment.trackingNumber), title: LABEL_TEXTS.recoveredTitle, tone: "ok", timeoutMs: 8000 });
      return { kind: "label", label: outcome.shipment, recovered: true, wholeOrder };
    case "refused":
      throw outcome.error;
    case "unknown":
      env.notify(unknownNotice(outcome.error));
      return STOPPED;
  }
}
