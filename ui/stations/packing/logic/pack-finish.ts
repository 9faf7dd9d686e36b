// When a packed order may be closed with a label. The one hard rule is that every selected line is
// packed; every other open point (weight, address, customs weights, set components that no scan
// could check) turns the finish into an override with a recorded reason.
import { lineGramsPerUnit } from "./line-weight.js";
import { selectedLines, type PackLine } from "./pack-lines.js";
import { productDisplayTitle } from "./product-title.js";

/** Per cent the weighed parcel may deviate from the expected weight before it is an open point. */
export const WEIGHT_TOLERANCE_PCT = 20;

export type OpenPointId = "set-component" | "weight-missing" | "weight-deviation" | "address" | "customs-weight";

export interface OpenPoint {
  id: OpenPointId;
  label: string;
  customs?: true;
}

function positive(value: number | null | undefined): value is number {
  return typeof value === "number" && Number.isFinite(value) && value > 0;
}

/** |actual − expected| / expected × 100, or null unless both are > 0. */
export function weightDeviationPct(actual: number | null | undefined, expected: number | null | undefined): number | null {
  if (!positive(actual) || !positive(expected)) return null;
  return (Math.abs(actual - expected) / expected) * 100;
}

/** The scale weighs the finished parcel, so the packing material's tare belongs to the expectation. */
export function expectedPackageWeight(goodsG: number | null | undefined, tareG: number | null | undefined): number | null {
  if (!positive(goodsG)) return null;
  return Math.round(goodsG + (positive(tareG) ? tareG : 0));
}

/** Selected lines without a unit weight, which a customs declaration needs. */
export function customsMissingCount(lines: readonly PackLine[], thirdCountry: boolean): number {
  return thirdCountry ? selectedLines(lines).filter((line) => lineGramsPerUnit(line.li) === null).length : 0;
}

/** Titles of set components of this label that no scan can check. */
export function uncheckedComponentTitles(lines: readonly PackLine[]): string[] {
  return lines.filter((line) => line._uncheckable !== undefined).map((line) => productDisplayTitle(line.li));
}

export interface AddressResult {
  valid: boolean;
  messages?: readonly string[];
}

export interface OpenPointInput {
  /** A scale is configured at this station. */
  weighingRequired: boolean;
  actualG: number | null;
  expectedG: number | null;
  /** The last incomplete-address result of the station's own check, or null. */
  address: AddressResult | null;
  customsMissing: number;
  uncheckedComponents: readonly string[];
}

export function openPoints(input: OpenPointInput): OpenPoint[] {
  const points: OpenPoint[] = [];
  if (input.uncheckedComponents.length > 0) {
    points.push({ id: "set-component", label: `Set-Bestandteil nicht prüfbar: ${input.uncheckedComponents.join(", ")}` });
  }
  if (input.weighingRequired && !positive(input.actualG)) points.push({ id: "weight-missing", label: "Gewicht fehlt" });
  const deviation = weightDeviationPct(input.actualG, input.expectedG);
  if (deviation !== null && deviation > WEIGHT_TOLERANCE_PCT) {
    const label = `Gewicht weicht ${Math.round(deviation)} % vom Soll ab (${input.actualG} g statt ${Math.round(input.expectedG as number)} g)`;
    points.push({ id: "weight-deviation", label });
  }
  if (input.address && !input.address.valid) {
    const messages = (input.address.messages ?? []).map((message) => message.trim()).filter(Boolean);
    points.push({ id: "address", label: `Adresse: ${messages.length > 0 ? messages.join("; ") : "nicht bestätigt"}` });
  }
  if (input.customsMissing > 0) {
    const word = input.customsMissing === 1 ? "Position" : "Positionen";
    points.push({ id: "customs-weight", label: `Zoll: Positionsgewicht fehlt bei ${input.customsMissing} ${word}`, customs: true });
  }
  return points;
}

export interface Blocker {
  text: string;
  hard: boolean;
}

export interface BlockerInput {
  online: boolean;
  /** Units still to pack over the selected lines. */
  rest: number;
  /** The chosen carrier is Pakajo and no tariff id > 0 is chosen yet. */
  pakajoTariffMissing: boolean;
  points: readonly OpenPoint[];
}

/** Why the label cannot (hard) or should not simply (soft) be created; the first match wins. */
export function blockerText({ online, rest, pakajoTariffMissing, points }: BlockerInput): Blocker | null {
  if (!online) return { text: "Offline — Label erst wieder mit Netz", hard: true };
  if (rest > 0) return { text: `Noch ${rest} Artikel offen`, hard: true };
  if (pakajoTariffMissing) return { text: "Versandprodukt fehlt — erst Gewicht erfassen", hard: true };
  if (points.length > 0) return { text: points.map((point) => point.label).join(" · "), hard: false };
  return null;
}
