import { describe, expect, it } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { ADDRESS_INCOMPLETE, addressCardText, addressStatusBeforeCheck, dhlAddressStatus, NO_CARRIER_CHECK } from "./address-status.js";

const COMPLETE = { address1: "Hauptstr. 1", zip: "10115", city: "Berlin", country_code: "DE" };
const order = (address: Record<string, unknown> | string | null): OrderRecord => ({ id: "o-1", shipping_address: address as OrderRecord["shipping_address"] });

describe("addressStatusBeforeCheck", () => {
  it.each([
    ["a complete address for DHL: DHL checks", COMPLETE, "dhl", null],
    ["a complete address for GLS: no carrier check", COMPLETE, "gls", NO_CARRIER_CHECK],
    ["no street", { ...COMPLETE, address1: " " }, "dhl", ADDRESS_INCOMPLETE],
    ["no country code (a name alone is not enough)", { ...COMPLETE, country_code: "", country: "Deutschland" }, "gls", ADDRESS_INCOMPLETE],
    ["no address at all", null, "dhl", ADDRESS_INCOMPLETE],
    ["an address as JSON text", JSON.stringify(COMPLETE), "gls", NO_CARRIER_CHECK],
  ] as const)("%s", (_case, address, carrier, expected) => {
    expect(addressStatusBeforeCheck(order(address), carrier)).toEqual(expected);
  });
});

describe("dhlAddressStatus and the address card", () => {
  it.each([
    [{ valid: true, messages: [], provider: "dhl-parcel-de" }, "✓ Von DHL geprüft", null],
    [
      { valid: false, messages: ["PLZ unbekannt", "Hausnummer fehlt"], provider: "dhl-parcel-de" },
      "⚠ DHL: PLZ unbekannt; Hausnummer fehlt",
      "Adresse prüfen: PLZ unbekannt; Hausnummer fehlt",
    ],
    [
      { valid: false, messages: [], provider: "dhl-parcel-de" },
      "⚠ DHL: Adresse konnte nicht validiert werden",
      "Adresse prüfen: Adresse ist nicht versandfähig",
    ],
  ])("%o", (result, chip, card) => {
    const status = dhlAddressStatus(result);
    expect(status.chip).toBe(chip);
    expect(status.result).toBe(result);
    if (card) expect(addressCardText(result)).toBe(card);
  });
});
