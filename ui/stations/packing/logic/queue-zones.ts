// Where a parcel goes, as the queue groups it: inland, the EU, or a third country that needs customs papers.

export const EU_COUNTRIES: ReadonlySet<string> = new Set([
  "AT",
  "BE",
  "BG",
  "CY",
  "CZ",
  "DE",
  "DK",
  "EE",
  "ES",
  "FI",
  "FR",
  "GR",
  "HR",
  "HU",
  "IE",
  "IT",
  "LT",
  "LU",
  "LV",
  "MT",
  "NL",
  "PL",
  "PT",
  "RO",
  "SE",
  "SI",
  "SK",
]);

/** The packing station's home country. */
export const HOME_COUNTRY = "DE";

export type DestinationZone = "inland" | "eu" | "third" | "unknown";

function twoLetters(code: unknown): string {
  const text = typeof code === "string" ? code.trim().toUpperCase() : "";
  return /^[A-Z]{2}$/.test(text) ? text : "";
}

/** Only a two-letter code outside the EU is a third country; anything else is checked with the address anyway. */
export function isThirdCountry(code: unknown): boolean {
  const country = twoLetters(code);
  return country !== "" && !EU_COUNTRIES.has(country);
}

export function destinationZone(code: unknown, home = HOME_COUNTRY): DestinationZone {
  const country = twoLetters(code);
  if (country === "") return "unknown";
  if (country === home) return "inland";
  return EU_COUNTRIES.has(country) ? "eu" : "third";
}
