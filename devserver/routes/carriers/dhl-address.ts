// The delivery address as DHL checks it, for the dry run and before every DHL booking.
import type { Address } from "../../data/orders/orders.js";

const STREET_MAX = 50;
/** Countries the simulated DHL account reads by name when the code is missing. */
const COUNTRY_NAMES: Readonly<Record<string, string>> = { deutschland: "DE", germany: "DE", österreich: "AT", austria: "AT", schweiz: "CH", switzerland: "CH" };

/** The recipient's country as the simulated carriers read it: a two-letter code, else a few names. */
export function recipientCountry(address: Address): string | null {
  const code = (address.country_code ?? address.countryCode ?? "").trim().toUpperCase();
  if (/^[A-Z]{2}$/.test(code)) return code;
  return COUNTRY_NAMES[(address.country ?? "").trim().toLowerCase()] ?? null;
}

const blank = (value: string | undefined) => (value ?? "").trim() === "";

/** DHL's complaints about the address; none when it can be shipped to. */
export function dhlAddressMessages(address: Address): string[] {
  const messages: string[] = [];
  if (blank(address.name) && blank(address.last_name) && blank(address.company)) messages.push("Empfängername fehlt.");
  if (blank(address.address1)) messages.push("Straße fehlt.");
  else if ((address.address1 ?? "").trim().length > STREET_MAX) messages.push(`Straße und Hausnummer sind länger als ${STREET_MAX} Zeichen.`);
  const country = recipientCountry(address);
  const postcode = (address.zip ?? address.postal_code ?? "").trim();
  if (postcode === "") messages.push("Postleitzahl fehlt.");
  else if (country === "DE" && !/^\d{5}$/.test(postcode)) messages.push("Postleitzahl muss in Deutschland fünf Ziffern haben.");
  if (blank(address.city)) messages.push("Ort fehlt.");
  if (country === null) messages.push("Land fehlt oder ist unbekannt.");
  return messages;
}
