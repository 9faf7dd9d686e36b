// Country codes of delivery addresses. A missing code is filled only from a country name the table
// knows, never guessed: a wrong country misroutes the parcel.
import { fieldText, readAddress, type AddressRecord } from "./address-text.js";

/** Country names in normalised form (see `normalizeCountryName`) → ISO 3166 alpha-2. */
export const NAME_TO_ISO: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(
    (
      [
        ["DE", "deutschland", "germany"],
        ["AT", "osterreich", "oesterreich", "austria"],
        ["CH", "schweiz", "switzerland", "suisse", "svizzera"],
        ["BE", "belgien", "belgium", "belgique"],
        ["BG", "bulgarien", "bulgaria"],
        ["HR", "kroatien", "croatia", "hrvatska"],
        ["CY", "zypern", "cyprus"],
        ["CZ", "tschechien", "tschechische republik", "czechia", "czech republic"],
        ["DK", "danemark", "denmark", "danmark"],
        ["EE", "estland", "estonia"],
        ["FI", "finnland", "finland"],
        ["FR", "frankreich", "france"],
        ["GR", "griechenland", "greece"],
        ["HU", "ungarn", "hungary"],
        ["IE", "irland", "ireland"],
        ["IT", "italien", "italy", "italia"],
        ["LV", "lettland", "latvia"],
        ["LT", "litauen", "lithuania"],
        ["LU", "luxemburg", "luxembourg"],
        ["MT", "malta"],
        ["NL", "niederlande", "netherlands", "holland", "nederland"],
        ["PL", "polen", "poland", "polska"],
        ["PT", "portugal"],
        ["RO", "rumanien", "rumaenien", "romania"],
        ["SK", "slowakei", "slovakia"],
        ["SI", "slowenien", "slovenia"],
        ["ES", "spanien", "spain", "espana"],
        ["SE", "schweden", "sweden", "sverige"],
        ["NO", "norwegen", "norway", "norge"],
        ["IS", "island", "iceland"],
        ["LI", "liechtenstein"],
        ["GB", "grossbritannien", "great britain", "united kingdom", "vereinigtes konigreich", "vereinigtes koenigreich", "uk", "england"],
        ["US", "usa", "united states", "united states of america", "vereinigte staaten", "amerika"],
        ["CA", "kanada", "canada"],
        ["AU", "australien", "australia"],
      ] as const
    ).flatMap(([code, ...names]) => names.map((name) => [name, code])),
  ),
);

const KNOWN_CODES: ReadonlySet<string> = new Set(Object.values(NAME_TO_ISO));
const TWO_LETTERS = /^[a-z]{2}$/i;

/** Diacritics removed, ß → ss, lower case, white space collapsed: "  Österreich " → "osterreich". */
export function normalizeCountryName(value: unknown): string {
  if (typeof value !== "string") return "";
  return value
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/ß/g, "ss")
    .toLowerCase()
    .replace(/\s+/g, " ")
    .trim();
}

/** The code of a known name, or of a two-letter value the table knows; "" for anything else. */
export function countryNameToIso2(value: unknown): string {
  const name = normalizeCountryName(value);
  const byName = NAME_TO_ISO[name];
  if (byName) return byName;
  const code = name.toUpperCase();
  return TWO_LETTERS.test(code) && KNOWN_CODES.has(code) ? code : "";
}

/** A two-letter text, upper-cased; "" otherwise. Any such code is accepted (also JP, outside the table). */
export function twoLetterCode(value: unknown): string {
  const text = typeof value === "string" ? value.trim() : "";
  return TWO_LETTERS.test(text) ? text.toUpperCase() : "";
}

export interface CountryCodeResult {
  country_code: string;
  filled: boolean;
  source: "existing" | "name" | "none";
}

/** An existing two-letter code is authoritative; else the code of the country name; else none. */
export function ensureCountryCode(address: AddressRecord | null | undefined): CountryCodeResult {
  const existing = twoLetterCode(address?.country_code);
  if (existing) return { country_code: existing, filled: false, source: "existing" };
  const fromName = countryNameToIso2(fieldText(address, "country"));
  if (fromName) return { country_code: fromName, filled: true, source: "name" };
  return { country_code: "", filled: false, source: "none" };
}

/**
 * The delivery address of an order with the country code filled in from its country name, or null
 * when there is nothing to fill (a code exists, or the name is unknown).
 */
export function deriveAutofillCountryCode(order: { shipping_address?: unknown }): { address: AddressRecord; countryCode: string } | null {
  const address = readAddress(order.shipping_address);
  if (!address) return null;
  const result = ensureCountryCode(address);
  return result.source === "name" ? { address: { ...address, country_code: result.country_code }, countryCode: result.country_code } : null;
}

export type CountryEntryResult = { countryCode: string } | { error: string };

export const COUNTRY_REQUIRED = "Land fehlt — bitte ISO-2-Code (z. B. DE) eintragen.";

/**
 * The country code to store for what the packer typed in the editor: the code of a known name,
 * else a two-letter entry. An entry that gives no code is refused rather than stored as "", and so
 * is a cleared field while the address had a valid code: saving never loses a known country.
 */
export function countryCodeForSave(entry: string, previousCode: unknown): CountryEntryResult {
  const typed = entry.trim();
  const code = countryNameToIso2(typed) || twoLetterCode(typed);
  if (code) return { countryCode: code };
  if (typed !== "") return { error: `Land „${typed}“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen.` };
  return twoLetterCode(previousCode) ? { error: COUNTRY_REQUIRED } : { countryCode: "" };
}

export type CountryHint = { kind: "filled"; countryCode: string; text: string } | { kind: "unknown"; text: string };

/**
 * The editor's note on the country when it opens: a code filled in from the name, or a warning
 * when a name or code is there but gives no code; null when a code exists or nothing was entered.
 */
export function editorCountryHint(address: AddressRecord): CountryHint | null {
  const result = ensureCountryCode(address);
  if (result.source === "name") return { kind: "filled", countryCode: result.country_code, text: `✓ Land aus Name ergänzt: ${result.country_code}` };
  if (result.source === "none" && (fieldText(address, "country") !== "" || fieldText(address, "country_code") !== "")) {
    return { kind: "unknown", text: "⚠ Land nicht ermittelbar — bitte ISO-2 (z. B. DE) eintragen." };
  }
  return null;
}
