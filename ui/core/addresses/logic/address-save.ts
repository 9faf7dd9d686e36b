// What "Speichern" in the address editor stores: the old address with the edited fields, the
// country as a code, the Postnummer in the carrier's form, checked against the carrier's limits.
import { validateDhlShippingAddress, type AddressErrors } from "./address-fields.js";
import { validateGlsShippingAddress } from "./address-gls.js";
import { fieldText, type AddressRecord } from "./address-text.js";
import { countryCodeForSave } from "./country-codes.js";

/** The fields the editor shows, in the order of the form (the first invalid one gets the focus). */
export const EDITED_FIELDS = [
  "first_name",
  "last_name",
  "company",
  "address1",
  "address2",
  "postnummer",
  "zip",
  "city",
  "country_code",
  "phone",
  "email",
] as const;

export type EditedField = (typeof EDITED_FIELDS)[number];
export type EditedFields = Record<EditedField, string>;

export type SaveResult = { ok: true; address: AddressRecord } | { ok: false; errors: AddressErrors; firstInvalid: EditedField };

function carrierKind(carrierCode: string | null | undefined): "dhl" | "gls" | "other" {
  const code = (carrierCode ?? "").trim().toLowerCase();
  return code === "dhl" || code === "gls" ? code : "other";
}

function refused(errors: AddressErrors): SaveResult {
  const firstInvalid = EDITED_FIELDS.find((field) => field in errors) ?? "first_name";
  return { ok: false, errors, firstInvalid };
}

/**
 * The address to save, or the errors per field. DHL validates the Postnummer as typed; other
 * carriers get only its digits. Only DHL and GLS have local limits; a country entry that gives
 * no code is refused for every carrier.
 */
export function addressForSave(previous: AddressRecord, fields: EditedFields, carrierCode: string | null | undefined): SaveResult {
  const carrier = carrierKind(carrierCode);
  const edited = Object.fromEntries(EDITED_FIELDS.map((field) => [field, (fields[field] ?? "").trim()])) as EditedFields;
  const country = countryCodeForSave(edited.country_code, previous.country_code);
  const countryError = "error" in country ? country.error : null;
  const postnummer = carrier === "dhl" ? edited.postnummer : edited.postnummer.replace(/\D/g, "");
  const address: AddressRecord = { ...previous, ...edited, country_code: "error" in country ? "" : country.countryCode, postnummer };
  const check = carrier === "dhl" ? validateDhlShippingAddress(address) : carrier === "gls" ? validateGlsShippingAddress(address) : null;
  const errors = { ...check?.errors, ...(countryError ? { country_code: countryError } : {}) };
  return Object.keys(errors).length > 0 ? refused(errors) : { ok: true, address };
}

/** The editor's fields prefilled from an address. */
export function editedFieldsOf(address: AddressRecord | null | undefined): EditedFields {
  return Object.fromEntries(EDITED_FIELDS.map((field) => [field, fieldText(address, field)])) as EditedFields;
}
