// Whether this label ships only part of the order, and what that means for the carrier: only DHL
// itemises a shipment, every other carrier labels the whole order.
import type { PackLine } from "../../logic/pack-lines.js";
import { LABEL_TEXTS, LABEL_TITLE, subsetConfirmText } from "./label-texts.js";

/** Any line left out, or shipped with less than was ordered. */
export function isSubsetShipment(lines: readonly PackLine[]): boolean {
  return lines.some((line) => !line.isSetParent && (!line.selected || line.want < line.ordered));
}

export function carrierItemises(carrierCode: string): boolean {
  return carrierCode.trim().toLowerCase() === "dhl";
}

export type SubsetVerdict =
  /** `wholeOrder`: the carrier labels the whole order although the packer selected less. */
  { kind: "go"; wholeOrder: boolean } | { kind: "confirm"; title: string; text: string } | { kind: "refuse"; title: string; text: string };

/** `carrierName` is shown upper-cased, as the packer knows the carrier from the card. */
export function subsetVerdict(lines: readonly PackLine[], carrierCode: string, automatic: boolean): SubsetVerdict {
  if (!isSubsetShipment(lines) || carrierItemises(carrierCode)) return { kind: "go", wholeOrder: false };
  if (automatic) return { kind: "refuse", title: LABEL_TITLE, text: LABEL_TEXTS.subsetAutomatic };
  return { kind: "confirm", title: LABEL_TEXTS.subsetTitle, text: subsetConfirmText(carrierCode.trim().toUpperCase()) };
}
