// DHL's field limits (DHL Parcel DE) and the check of a delivery address against them, so that an
// address the carrier would refuse or cut is named before any label is asked for.
import { addressKind } from "./address-kind.js";
import { charCount, fieldText, postcodeOf, recipientName, type AddressRecord } from "./address-text.js";
import { splitStreet } from "./street-split.js";

export const DHL_ADDRESS_LIMITS = Object.freeze({
  name: 50,
  company: 50,
  street: 50,
  houseNumber: 10,
  addressAddition: 50,
  postcode: 10,
  city: 40,
  postOfficeCity: 80,
  phone: 20,
  email: 80,
});

/** Field → message; an address without errors is valid. */
export type AddressErrors = Record<string, string>;

export interface AddressCheck {
  valid: boolean;
  errors: AddressErrors;
}

export const COUNTRY_CODE_MESSAGE = "Land muss als ISO-2-Code mit zwei Buchstaben angegeben werden.";
const PLAIN_EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const POSTNUMMER = /^\d{6,10}$/;

export function checkResult(errors: AddressErrors): AddressCheck {
  return { valid: Object.keys(errors).length === 0, errors };
}

/** Street and house number as DHL gets them: split when the form is clear, else the whole line as street. */
function dhlStreetParts(address: AddressRecord): { street: string; houseNumber: string } {
  const line = fieldText(address, "address1");
  return splitStreet(line, fieldText(address, "address2")) ?? { street: line, houseNumber: "" };
}

export function validateDhlShippingAddress(address: AddressRecord): AddressCheck {
  const limits = DHL_ADDRESS_LIMITS;
  const errors: AddressErrors = {};
  const kind = addressKind(address);
  const tooLong = (text: string, limit: number) => charCount(text) > limit;

  const name = recipientName(address);
  if (name === "") errors.first_name = "Empfängername ist erforderlich.";
  else if (tooLong(name, limits.name)) errors.first_name = `Empfängername darf für DHL höchstens ${limits.name} Zeichen haben.`;

  if (tooLong(fieldText(address, "company"), limits.company)) errors.company = `Firma darf für DHL höchstens ${limits.company} Zeichen haben.`;

  if (fieldText(address, "address1") === "") errors.address1 = "Straße und Hausnummer sind erforderlich.";
  else if (kind === "normal") {
    const { street, houseNumber } = dhlStreetParts(address);
    if (tooLong(street, limits.street)) errors.address1 = `Straße darf für DHL höchstens ${limits.street} Zeichen haben.`;
    else if (tooLong(houseNumber, limits.houseNumber)) errors.address1 = `Hausnummer darf für DHL höchstens ${limits.houseNumber} Zeichen haben.`;
  }

  if (tooLong(fieldText(address, "address2"), limits.addressAddition)) {
    errors.address2 = `Adresszusatz darf für DHL höchstens ${limits.addressAddition} Zeichen haben.`;
  }

  const postcode = postcodeOf(address);
  if (postcode === "") errors.zip = "PLZ ist erforderlich.";
  else if (tooLong(postcode, limits.postcode)) errors.zip = `PLZ darf für DHL höchstens ${limits.postcode} Zeichen haben.`;

  const city = fieldText(address, "city");
  const cityLimit = kind === "postfiliale" ? limits.postOfficeCity : limits.city;
  if (city === "") errors.city = "Ort ist erforderlich.";
  else if (tooLong(city, cityLimit)) errors.city = `Ort darf für DHL höchstens ${cityLimit} Zeichen haben.`;

  if (!/^[a-z]{2}$/i.test(fieldText(address, "country_code"))) errors.country_code = COUNTRY_CODE_MESSAGE;

  if (tooLong(fieldText(address, "phone"), limits.phone)) errors.phone = `Telefon darf für DHL höchstens ${limits.phone} Zeichen haben.`;

  const email = fieldText(address, "email");
  if (tooLong(email, limits.email)) errors.email = `E-Mail darf für DHL höchstens ${limits.email} Zeichen haben.`;
  else if (email !== "" && !PLAIN_EMAIL.test(email)) errors.email = "E-Mail-Adresse ist ungültig.";

  const postnummer = fieldText(address, "postnummer");
  if (postnummer !== "" && !POSTNUMMER.test(postnummer)) errors.postnummer = "Postnummer muss aus 6–10 Ziffern bestehen.";
  else if (postnummer === "" && kind === "packstation") errors.postnummer = "Für eine Packstation ist die Postnummer erforderlich.";
  else if (postnummer === "" && email === "" && kind === "postfiliale")
    errors.postnummer = "Für eine Postfiliale ist eine Postnummer oder E-Mail erforderlich.";

  return checkResult(errors);
}
