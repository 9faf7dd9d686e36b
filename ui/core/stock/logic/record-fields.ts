// Field readers for the stock and article records: the server sends ids as text or numbers,
// quantities as numbers (sometimes as numeric text), and names some fields in camel case on one
// endpoint and in snake case on another. Each reader turns one field into one plain type.
import { isRecord } from "../../records.js";

/** The record's fields, or none when the value is not a record. */
export function fieldsOf(value: unknown): Record<string, unknown> {
  return isRecord(value) ? value : {};
}

/** The first of the named fields that is present (not undefined or null). */
export function firstField(row: Record<string, unknown>, ...names: string[]): unknown {
  for (const name of names) {
    const value = row[name];
    if (value !== undefined && value !== null) return value;
  }
  return undefined;
}

/** Text of a string or finite number, trimmed; "" for anything else. */
export function textOf(value: unknown): string {
  if (typeof value === "string") return value.trim();
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return "";
}

/** A finite number, or numeric text; 0 for anything else (a missing quantity counts as none). */
export function quantityOf(value: unknown): number {
  const number = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return typeof number === "number" && Number.isFinite(number) ? number : 0;
}

/** A finite number or numeric text, else null (for limits and levels that may be unset). */
export function numberOrNull(value: unknown): number | null {
  const number = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return typeof number === "number" && Number.isFinite(number) ? number : null;
}

/** The rows of a list field; anything but a list reads as no rows. */
export function rowsOf(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}
