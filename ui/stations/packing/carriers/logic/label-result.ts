// Label answers of the generic contract turned into the one label result, and the rule that a
// result carries a printable label or is an error.
import { isRecord } from "../../../../core/records.js";
import { trimmedText } from "../../logic/order-values.js";
import type { LabelResult } from "./carrier-types.js";
import { isImageLabelMime, sniffLabelMime } from "./label-format.js";

/** Non-blank text as it is; anything else null. */
export function textOrNull(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

/** The generic contract's answer (no data envelope): tracking, label, and an optional return label. */
export function normalizeGenericLabel(answer: unknown, carrierCode: string): LabelResult {
  const fields = isRecord(answer) ? answer : {};
  const labelBase64 = textOrNull(fields.labelBase64);
  const labelMime = sniffLabelMime(labelBase64);
  const returnLabel = isRecord(fields.returnLabel) ? fields.returnLabel : null;
  return {
    trackingNumber: textOrNull(fields.trackingNumber),
    labelBase64,
    format: isImageLabelMime(labelMime) ? "image" : "pdf",
    labelMime,
    zpl: null,
    returnLabelBase64: textOrNull(returnLabel?.labelBase64),
    returnTracking: textOrNull(returnLabel?.trackingNumber),
    carrier: trimmedText(fields.carrier) || carrierCode,
    raw: answer,
  };
}

export const TRACKING_WITHOUT_LABEL =
  "Carrier hat Tracking erstellt, aber kein Label geliefert. Bestehendes Paket in Quarlon öffnen und Label abrufen — NICHT erneut erstellen.";
export const NEITHER_TRACKING_NOR_LABEL = "Carrier lieferte weder Tracking-Nummer noch Label — Auftrag NICHT als versendet gemeldet.";

/** A carrier success without printable label: the shipment may already be booked, so nothing may be marked shipped. */
export class LabelMissingError extends Error {
  readonly result: LabelResult;
  readonly raw: unknown;

  constructor(result: LabelResult) {
    super(result.trackingNumber ? TRACKING_WITHOUT_LABEL : NEITHER_TRACKING_NOR_LABEL);
    this.name = "LabelMissingError";
    this.result = result;
    this.raw = result.raw;
  }
}

/** Accepts a result only with a non-blank label or ZPL; otherwise raises `LabelMissingError`. */
export function finalizeLabel(result: LabelResult): LabelResult {
  if (textOrNull(result.labelBase64) || textOrNull(result.zpl)) return result;
  throw new LabelMissingError(result);
}
