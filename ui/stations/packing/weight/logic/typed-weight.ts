// What the packer types into the weight field: whole grams, written the German way. A decimal
// comma is rounded to whole grams (halves up, as the scale's readings are); a dot only groups
// thousands ("1.250" is 1250 g, never 1.25 g), so a dot anywhere else is refused instead of
// guessed. A trailing "g" is allowed because the field is labelled in grams; other units are
// refused rather than converted, so the field never holds a number the packer did not see.

export interface TypedWeight {
  /** Whole grams ≥ 0, or null for an empty or refused entry. */
  grams: number | null;
  /** Why the entry is refused (German), or null. */
  problem: string | null;
}

export const TYPED_WEIGHT_TEXTS = Object.freeze({
  notGrams: "Bitte das Gewicht in ganzen Gramm eingeben, z. B. 1250.",
  negative: "Das Gewicht kann nicht negativ sein.",
});

const PLAIN = /^\d+(?:,\d+)?$/;
const GROUPED = /^\d{1,3}(?:\.\d{3})+(?:,\d+)?$/;

export function readTypedWeight(text: string): TypedWeight {
  const entry = text.trim().replace(/\s*g$/i, "");
  if (entry === "") return { grams: null, problem: text.trim() === "" ? null : TYPED_WEIGHT_TEXTS.notGrams };
  if (/^-\s*\d/.test(entry)) return { grams: null, problem: TYPED_WEIGHT_TEXTS.negative };
  if (!PLAIN.test(entry) && !GROUPED.test(entry)) return { grams: null, problem: TYPED_WEIGHT_TEXTS.notGrams };
  const grams = Math.round(Number(entry.replaceAll(".", "").replace(",", ".")));
  return Number.isSafeInteger(grams) ? { grams, problem: null } : { grams: null, problem: TYPED_WEIGHT_TEXTS.notGrams };
}
