// How the scale rules read a weight in grams: from a scale frame, a typed field or a stored
// setting. Only finite, non-negative numbers (or their text) count; they are rounded to whole
// grams with halves going up.

/** Whole grams, or null for none (null, blank text, negative, not a finite number, other types). */
export function readGrams(value: unknown): number | null {
  if (typeof value === "string") {
    if (value.trim() === "") return null;
  } else if (typeof value !== "number") {
    return null;
  }
  const grams = Number(value);
  if (!Number.isFinite(grams) || grams < 0) return null;
  return Math.round(grams);
}

/** Whole grams greater than 0, or null. */
export function readPositiveGrams(value: unknown): number | null {
  const grams = readGrams(value);
  return grams !== null && grams > 0 ? grams : null;
}
