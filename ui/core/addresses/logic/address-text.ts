// Reading the fields of a delivery address: every value is trimmed text, anything else reads as "".
import { isRecord } from "../../records.js";

/** A delivery or billing address in the server's spelling; only named fields are read. */
export type AddressRecord = Record<string, unknown>;

export function fieldText(address: AddressRecord | null | undefined, field: string): string {
  const value = address?.[field];
  return typeof value === "string" ? value.trim() : typeof value === "number" && Number.isFinite(value) ? String(value) : "";
}

/** Length in characters (code points), as the carriers count them. */
export function charCount(text: string): number {
  return Array.from(text).length;
}

/** The recipient: first and last name joined, else `name`. */
export function recipientName(address: AddressRecord): string {
  const joined = [fieldText(address, "first_name"), fieldText(address, "last_name")].filter((part) => part !== "").join(" ");
  return joined || fieldText(address, "name");
}

/** The postcode: `zip`, else `postal_code`. */
export function postcodeOf(address: AddressRecord): string {
  return fieldText(address, "zip") || fieldText(address, "postal_code");
}

/** An address field of an order in either shape: the object, or JSON text of one; else null. */
export function readAddress(value: unknown): AddressRecord | null {
  if (typeof value !== "string") return isRecord(value) ? value : null;
  try {
    const parsed: unknown = JSON.parse(value);
    return isRecord(parsed) ? parsed : null;
  } catch {
    return null;
  }
}
