import { describe, expect, it } from "vitest";
import type { CarrierCredential } from "../../carriers/logic/carrier-types.js";
import { defaultCarrierCredentialId } from "./carrier-default.js";

const account = (id: string, carrierCode = id): CarrierCredential => ({ id, carrierCode, title: "" });
const GLS = account("gls-1", "gls");
const DHL = account("dhl");
const PAKAJO = account("pak-1", "pakajo");

describe("defaultCarrierCredentialId", () => {
  it.each([
    ["no accounts", [], "DE", null, null],
    ["[GLS, DHL] at home → DHL wherever it stands", [GLS, DHL], "DE", null, "dhl"],
    ["Austria with a Pakajo account → Pakajo", [DHL, GLS, PAKAJO], "AT", null, "pak-1"],
    ["Austria without Pakajo → DHL", [GLS, DHL], "AT", null, "dhl"],
    ["no DHL → the first account", [GLS, PAKAJO], "DE", null, "gls-1"],
    ["the restored hand choice wins, also abroad", [DHL, GLS, PAKAJO], "AT", "gls-1", "gls-1"],
    ["a restored choice that no longer exists is ignored", [DHL, GLS], "DE", "gone", "dhl"],
  ] as const)("%s", (_case, accounts, destinationA2, restoredId, expected) => {
    expect(defaultCarrierCredentialId(accounts, { destinationA2, restoredId })).toBe(expected);
  });
});
