// The carrier-side address check of the open order: what the chip says and which result the label
// gate and the open points read. A failed check is no proof of a wrong address.
import type { AddressValidation } from "../../carriers/logic/carrier-types.js";
import { readObject, type Address, type OrderRecord } from "../../logic/order-record.js";
import { isBlank } from "../../logic/order-values.js";

export interface AddressStatus {
  chip: string;
  tone: "ok" | "warn" | "info" | "busy";
  result: AddressValidation | null;
}

export const ADDRESS_INCOMPLETE: AddressStatus = {
  chip: "⚠ Adresse unvollständig",
  tone: "warn",
  result: { valid: false, messages: ["Adresse unvollständig"], provider: "wms" },
};
export const NO_CARRIER_CHECK: AddressStatus = { chip: "ⓘ Keine Carrier-Prüfung", tone: "info", result: null };
export const DHL_CHECKING: AddressStatus = { chip: "⟳ DHL prüft Adresse …", tone: "busy", result: null };
export const DHL_CHECK_UNAVAILABLE: AddressStatus = { chip: "ⓘ DHL-Prüfung nicht verfügbar", tone: "info", result: null };

export function isAddressComplete(order: OrderRecord): boolean {
  const address = readObject<Address>(order.shipping_address);
  return address !== null && !isBlank(address.address1) && !isBlank(address.zip) && !isBlank(address.city) && !isBlank(address.country_code);
}

/** What is known before asking a carrier: incomplete, not checked by this carrier, or to be checked by DHL (null). */
export function addressStatusBeforeCheck(order: OrderRecord, carrierCode: string): AddressStatus | null {
  if (!isAddressComplete(order)) return ADDRESS_INCOMPLETE;
  return carrierCode === "dhl" ? null : NO_CARRIER_CHECK;
}

export function dhlAddressStatus(result: AddressValidation): AddressStatus {
  if (result.valid) return { chip: "✓ Von DHL geprüft", tone: "ok", result };
  const messages = result.messages.join("; ") || "Adresse konnte nicht validiert werden";
  return { chip: `⚠ DHL: ${messages}`, tone: "warn", result };
}

/** "Adresse prüfen: {messages}" for an invalid result. */
export const addressCardText = (result: AddressValidation): string => `Adresse prüfen: ${result.messages.join("; ") || "Adresse ist nicht versandfähig"}`;
