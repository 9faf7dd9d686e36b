// GLS's field limits (ShipIT interface): longer values are cut or refused by the interface and the
// parcel comes back undeliverable, so they are checked before the label is asked for.
import { COUNTRY_CODE_MESSAGE, checkResult, type AddressCheck, type AddressErrors } from "./address-fields.js";
import { charCount, fieldText, postcodeOf, recipientName, type AddressRecord } from "./address-text.js";

export const GLS_ADDRESS_LIMITS = Object.freeze({ name: 40, street: 40, postcode: 10, city: 40, phone: 35 });

export function validateGlsShippingAddress(address: AddressRecord): AddressCheck {
  const limits = GLS_ADDRESS_LIMITS;
  const errors: AddressErrors = {};

  // First and last name go into one GLS field, so their joined length counts.
  const name = recipientName(address);
  if (name === "") errors.first_name = "Empfängername ist erforderlich.";
  else if (charCount(name) > limits.name) errors.first_name = `Empfängername darf für GLS höchstens ${limits.name} Zeichen haben (ist ${charCount(name)}).`;

  const street = fieldText(address, "address1");
  if (street === "") errors.address1 = "Straße und Hausnummer sind erforderlich.";
  else if (charCount(street) > limits.street) errors.address1 = `Straße darf für GLS höchstens ${limits.street} Zeichen haben (ist ${charCount(street)}).`;

  const postcode = postcodeOf(address);
  if (postcode === "") errors.zip = "PLZ ist erforderlich.";
  else if (charCount(postcode) > limits.postcode) errors.zip = `PLZ darf für GLS höchstens ${limits.postcode} Zeichen haben.`;

  const city = fieldText(address, "city");
  if (city === "") errors.city = "Ort ist erforderlich.";
  else if (charCount(city) > limits.city) errors.city = `Ort darf für GLS höchstens ${limits.city} Zeichen haben (ist ${charCount(city)}).`;

  if (charCount(fieldText(address, "phone")) > limits.phone) errors.phone = `Telefon darf für GLS höchstens ${limits.phone} Zeichen haben.`;

  if (!/^[a-z]{2}$/i.test(fieldText(address, "country_code"))) errors.country_code = COUNTRY_CODE_MESSAGE;

  return checkResult(errors);
}
