// Scalar readers shared by the order signals: channel data is loosely typed, so texts, numbers,
// flags and dates are read defensively and never throw.

/** Strings as they are, numbers and booleans as text; anything else is "". */
export function textOf(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean" || typeof value === "bigint") return String(value);
  return "";
}

export function trimmedText(value: unknown): string {
  return textOf(value).trim();
}

export function isBlank(value: unknown): boolean {
  return trimmedText(value) === "";
}

/** The first value with non-blank text, trimmed; "" when there is none. */
export function firstNonBlank(...values: unknown[]): string {
  for (const value of values) {
    const text = trimmedText(value);
    if (text) return text;
  }
  return "";
}

/** Numbers as they are, numeric text converted; anything else (also blank text) is NaN. */
export function numberOf(value: unknown): number {
  if (typeof value === "number") return value;
  if (typeof value === "string" && value.trim() !== "") return Number(value);
  return Number.NaN;
}

/** true, 1, "1" and "true" (any case, surrounding blanks ignored). */
export function isFlag(value: unknown): boolean {
  if (value === true || value === 1) return true;
  if (typeof value !== "string") return false;
  const text = value.trim().toLowerCase();
  return text === "1" || text === "true";
}

// "2024-05-10 14:00:00" and "…+0200" are not ISO: WebKit rejects what V8 accepts, so both are
// rewritten to the ISO form ("T" between date and time, colon in the offset) before parsing.
const SPACED_DATE_TIME = /^(\d{4}-\d{2}-\d{2}) (?=\d)/;
const COMPACT_OFFSET = /(T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)([+-]\d{2})(\d{2})$/;
const ZONE_SUFFIX = /(?:Z|[+-]\d{2}:?\d{2})$/i;

function toIsoForm(text: string): string {
  return text.replace(SPACED_DATE_TIME, "$1T").replace(COMPACT_OFFSET, "$1$2:$3");
}

function validDate(ms: number): Date | null {
  return Number.isNaN(ms) ? null : new Date(ms);
}

/**
 * A date object or a non-blank date text; anything else is null. A date-time without zone is
 * local time ("Y-m-d H:i:s" from WP-Lister included); a bare ISO date is UTC midnight.
 */
export function parseDateValue(value: unknown): Date | null {
  if (value instanceof Date) return validDate(value.getTime());
  if (typeof value !== "string") return null;
  const text = value.trim();
  if (!text) return null;
  return validDate(Date.parse(toIsoForm(text)));
}

/** A channel date stated in UTC without a zone ("Y-m-d H:i:s" from WP-Lister). */
export function parseUtcDate(value: unknown): Date | null {
  if (typeof value !== "string") return parseDateValue(value);
  const text = toIsoForm(value.trim());
  if (!text) return null;
  // A date without time is UTC by the ISO rules already.
  const zoned = !text.includes("T") || ZONE_SUFFIX.test(text) ? text : `${text}Z`;
  return parseDateValue(zoned);
}

/** The earliest of the valid dates, or null. */
export function earliestDate(dates: readonly (Date | null)[]): Date | null {
  let earliest: Date | null = null;
  for (const date of dates) {
    if (date && (!earliest || date.getTime() < earliest.getTime())) earliest = date;
  }
  return earliest;
}
