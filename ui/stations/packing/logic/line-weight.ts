// Master-data weights and sizes of order lines: unit grams for the weight seed and the customs
// check, and the one-article dimension seed.
import { isRecord } from "../../../core/records.js";
import { fieldsOf } from "./order-record.js";
import { numberOf } from "./order-values.js";

function positiveInteger(value: unknown): number | null {
  const number = numberOf(value);
  return Number.isFinite(number) && number > 0 ? Math.round(number) : null;
}

/** First positive of the variant's weight, the variant's grams, the line's grams, the line's weight. */
export function lineGramsPerUnit(line: unknown): number | null {
  const fields = fieldsOf(line);
  const variant = isRecord(fields.variant) ? fields.variant : {};
  for (const value of [variant.weight, variant.grams, fields.grams, fields.weight]) {
    const grams = positiveInteger(value);
    if (grams !== null) return grams;
  }
  return null;
}

function lineQuantity(line: unknown): number {
  const fields = fieldsOf(line);
  const quantity = numberOf(fields.quantity ?? fields.qty);
  return Number.isFinite(quantity) && quantity >= 1 ? Math.floor(quantity) : 1;
}

/** Σ unit grams × quantity; null as soon as one line lacks a weight (a partial sum would mislead). */
export function weightSeedG(lines: readonly unknown[]): number | null {
  if (lines.length === 0) return null;
  let sum = 0;
  for (const line of lines) {
    const grams = lineGramsPerUnit(line);
    if (grams === null) return null;
    sum += grams * lineQuantity(line);
  }
  return sum;
}

export interface Dims {
  lengthMm: number;
  widthMm: number;
  heightMm: number;
}

/** Master data stores no unit: only 20 … 3 000 is taken as millimetres (30 most likely means cm). */
const DIM_MIN_MM = 20;
const DIM_MAX_MM = 3000;

function dimOf(value: unknown): number | null {
  const number = numberOf(value);
  if (!Number.isFinite(number)) return null;
  const mm = Math.floor(number);
  return mm >= DIM_MIN_MM && mm <= DIM_MAX_MM ? mm : null;
}

/** Length, width and height of the line's variant, else of the line; null unless all three are plausible. */
export function lineDimsMm(line: unknown): Dims | null {
  const fields = fieldsOf(line);
  const sources = [isRecord(fields.variant) ? fields.variant : {}, fields];
  for (const source of sources) {
    const length = dimOf(source.length ?? source.lengthMm ?? source.length_mm);
    const width = dimOf(source.width ?? source.widthMm ?? source.width_mm);
    const height = dimOf(source.height ?? source.heightMm ?? source.height_mm);
    if (length !== null && width !== null && height !== null) return { lengthMm: length, widthMm: width, heightMm: height };
  }
  return null;
}

/** Only one line of quantity 1 gives a dimension seed: several articles do not add up to a carton. */
export function dimsSeedMm(lines: readonly unknown[]): Dims | null {
  return lines.length === 1 && lineQuantity(lines[0]) === 1 ? lineDimsMm(lines[0]) : null;
}
