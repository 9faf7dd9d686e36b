// Hints the address editor offers, each shown to the packer before it is saved: a phone number
// from the billing address, a Postnummer when exactly one candidate exists, and the suggestion of
// the geocoding search. None of them is taken over silently or guessed among several candidates.
import { addressKind } from "./address-kind.js";
import { fieldText, type AddressRecord } from "./address-text.js";

export interface PhoneResult {
  phone: string;
  source: "shipping" | "billing" | "none";
}

/** Some carriers require a phone number: the delivery address's own, else the billing address's. */
export function resolvePhone(delivery: AddressRecord | null | undefined, billing: AddressRecord | null | undefined): PhoneResult {
  const own = fieldText(delivery, "phone");
  if (own) return { phone: own, source: "shipping" };
  const fromBilling = fieldText(billing, "phone");
  return fromBilling ? { phone: fromBilling, source: "billing" } : { phone: "", source: "none" };
}

// A Postnummer has 6 to 10 digits; a station number (3) or a postcode (5) never qualifies, and no
// part of a longer line is taken.
const POSTNUMMER_LINE = /^\d{6,10}$/;

/**
 * The Postnummer to propose for a parcel locker or post office whose field is empty: the one
 * distinct line among `address2`, `company` and `address1` that is exactly 6 to 10 digits; else null.
 */
export function postnummerCandidate(address: AddressRecord): string | null {
  if (fieldText(address, "postnummer") !== "" || addressKind(address) === "normal") return null;
  const candidates = new Set(["address2", "company", "address1"].map((field) => fieldText(address, field)).filter((line) => POSTNUMMER_LINE.test(line)));
  return candidates.size === 1 ? [...candidates][0] : null;
}

export interface GeocodeSuggestion {
  street: string;
  zip: string;
  city: string;
  countryCode: string;
}

/** The query of GET /api/address: street, city, postcode, country in lower case, at most 3 results. */
export function geocodeQuery(address: AddressRecord): Record<string, string> {
  return {
    street: fieldText(address, "address1"),
    city: fieldText(address, "city"),
    postalcode: fieldText(address, "zip"),
    country: fieldText(address, "country_code").toLowerCase(),
    limit: "3",
  };
}

function objectOf(value: unknown): Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

/** The suggestion of the first result (`results` at the top or in `data`), or null when nothing matched. */
export function geocodeSuggestion(answer: unknown): GeocodeSuggestion | null {
  const top = objectOf(answer);
  const results = Array.isArray(top.results) ? top.results : objectOf(top.data).results;
  if (!Array.isArray(results) || results.length === 0) return null;
  const found = objectOf(objectOf(results[0]).address);
  const text = (field: string) => fieldText(found, field);
  return {
    street: [text("road"), text("house_number")].filter((part) => part !== "").join(" "),
    zip: text("postcode"),
    city: text("city") || text("town") || text("village") || text("municipality"),
    countryCode: text("country_code").toUpperCase(),
  };
}

/** "{street}, {zip} {city} ({cc})" as the editor shows the suggestion. */
export function geocodeSuggestionText(suggestion: GeocodeSuggestion): string {
  return `${suggestion.street}, ${suggestion.zip} ${suggestion.city} (${suggestion.countryCode})`;
}

/** The editor's fields with the non-empty suggested values copied in. */
export function applyGeocodeSuggestion<T extends Record<string, string>>(fields: T, suggestion: GeocodeSuggestion): T {
  const copied: Record<string, string> = { address1: suggestion.street, zip: suggestion.zip, city: suggestion.city, country_code: suggestion.countryCode };
  return { ...fields, ...Object.fromEntries(Object.entries(copied).filter(([, value]) => value !== "")) };
}
