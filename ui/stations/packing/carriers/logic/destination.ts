// The destination country of an order as the carriers need it. A country the station cannot read
// is an address problem that stops the label: it is never booked as Germany.
import { countryNameToIso2 } from "../../../../core/addresses/logic/country-codes.js";
import type { OrderRecord } from "../../logic/order-record.js";
import { firstNonBlank, trimmedText } from "../../logic/order-values.js";
import { toIso2, toIso3 } from "./country-iso3.js";
import { parseShippingAddress } from "./units.js";

/** The address's non-blank country fields in the order they are read: codes first, then the country itself. */
function countryValues(order: Pick<OrderRecord, "shipping_address">): string[] {
  const address = parseShippingAddress(order) ?? {};
  return [address.country_code, address.countryCode, address.country].map(trimmedText).filter((text) => text !== "");
}

/**
 * ISO alpha-2 of the destination: no country at all → "DE" (the server treats it as Germany); a
 * known alpha-2 or alpha-3 code, or a German or English country name the station knows → its
 * code; anything else → null.
 */
export function destinationA2(order: Pick<OrderRecord, "shipping_address">): string | null {
  const codes = countryValues(order);
  if (codes.length === 0) return "DE";
  for (const read of [toIso2, countryNameToIso2]) {
    const a2 = codes.map(read).find((code) => code !== "");
    if (a2) return a2;
  }
  return null;
}

/** The DHL consignee country for choosing products and carriers; an unreadable country counts as "DE". */
export function dhlConsigneeA2(order: Pick<OrderRecord, "shipping_address">): string {
  return destinationA2(order) ?? "DE";
}

/** What the packer sees of an unreadable country: the code, else the name. */
function statedCountry(order: Pick<OrderRecord, "shipping_address">): string {
  const address = parseShippingAddress(order) ?? {};
  return firstNonBlank(address.country_code, address.countryCode, address.country);
}

const EDIT_HINT = "Bitte „✏ Adresse anpassen“ öffnen und im Feld „Land“ den Ländercode eintragen, z. B. AL für Albanien.";

/** Why a label is refused for an unreadable country. */
export function invalidCountryText(order: Pick<OrderRecord, "shipping_address">): string {
  return `Kein Label möglich: Das Land in der Lieferadresse ist ungültig („${statedCountry(order)}“). ${EDIT_HINT}`;
}

/** The same for the Pakajo tariff query, which cannot price a parcel without a country. */
export function invalidTariffCountryText(order: Pick<OrderRecord, "shipping_address">): string {
  return `Kein Label möglich: Das Land in der Lieferadresse ist ungültig („${statedCountry(order)}“). Ohne gültiges Land kann der Packtisch keine Versandpreise laden. ${EDIT_HINT}`;
}

/** The destination as the label contracts accept it; refuses an unreadable country. */
export function requireDestinationA2(order: Pick<OrderRecord, "shipping_address">): string {
  const a2 = destinationA2(order);
  if (a2 === null) throw new Error(invalidCountryText(order));
  return a2;
}

/** Alpha-3 of the destination for the Pakajo tariffs ("DEU" without any country); refuses an unreadable one. */
export function pakajoDestinationIso3(order: Pick<OrderRecord, "shipping_address">): string {
  const a2 = destinationA2(order);
  if (a2 === null) throw new Error(invalidTariffCountryText(order));
  return toIso3(a2);
}
