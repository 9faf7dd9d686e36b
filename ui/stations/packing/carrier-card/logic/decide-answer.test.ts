import { describe, expect, it } from "vitest";
import type { CarrierCredential } from "../../carriers/logic/carrier-types.js";
import { decideHintText, readDecision, resolveDecisionSelection, type CarrierSelection } from "./decide-answer.js";

const account = (id: string, carrierCode = id): CarrierCredential => ({ id, carrierCode, title: "" });
const ACCOUNTS = [account("dhl"), account("pak-1", "pakajo"), account("jum-1", "jumingo")];
const answer = (data: Record<string, unknown>) => readDecision({ success: true, data: { matchedRule: { id: "r1", name: "Inland" }, ...data } });
const DHL_KP: CarrierSelection = { credentialId: "dhl", service: "V62KP", produktcode: "2" };

describe("resolveDecisionSelection", () => {
  it.each([
    [
      "another account: proposed, its service starts with the answer's product",
      { carrier_code: "JUMINGO", product: "EXPRESS" },
      DHL_KP,
      { credentialId: "jum-1", service: "EXPRESS", produktcode: "2", proposedId: "jum-1", accountChanged: true, changed: true },
    ],
    [
      "another account without product: service cleared",
      { carrier_code: "jumingo" },
      DHL_KP,
      { credentialId: "jum-1", service: null, accountChanged: true, changed: true },
    ],
    [
      "the same account and product: nothing changes",
      { carrier_code: "dhl", product: "V62KP" },
      DHL_KP,
      { credentialId: "dhl", service: "V62KP", proposedId: "dhl", changed: false },
    ],
    ["the same account, another product", { carrier_code: "dhl", product: "V01PAK" }, DHL_KP, { service: "V01PAK", accountChanged: false, changed: true }],
    [
      "no account for the carrier: the choice stays, no proposal",
      { carrier_code: "gls", product: "PARCEL" },
      DHL_KP,
      { ...DHL_KP, proposedId: null, changed: false },
    ],
    ["no carrier named: the choice stays", { product: "V01PAK" }, DHL_KP, { ...DHL_KP, proposedId: null, changed: false }],
    [
      "Pakajo product 3 becomes the category, the tariff follows from the weight",
      { carrier_code: "pakajo", product: "3" },
      { credentialId: "pak-1", service: "4711", produktcode: "2" },
      { credentialId: "pak-1", service: null, produktcode: "3", changed: true },
    ],
    [
      "Pakajo product 12 leaves category and tariff",
      { carrier_code: "pakajo", product: "12" },
      { credentialId: "pak-1", service: "4711", produktcode: "2" },
      { service: "4711", produktcode: "2", changed: false },
    ],
    [
      "Pakajo product 8 is no category",
      { carrier_code: "pakajo", product: "8" },
      { credentialId: "dhl", service: "V62KP", produktcode: "2" },
      { credentialId: "pak-1", service: null, produktcode: "2", changed: true },
    ],
  ] as const)("%s", (_case, data, current, expected) => {
    expect(resolveDecisionSelection(ACCOUNTS, answer(data), current)).toMatchObject(expected);
  });
});

describe("decideHintText", () => {
  it.each([
    ["a matching account", { carrier_code: "dhl" }, true, "Versandprofil: Inland"],
    ["an estimated purchase value", { carrier_code: "dhl", procurementValueEstimated: true }, true, "Versandprofil: Inland · EK geschätzt"],
    [
      "a maintained purchase value with its source",
      { carrier_code: "dhl", procurementValueEstimated: false, procurementValueSource: "stamm" },
      true,
      "Versandprofil: Inland · EK gepflegt",
    ],
    ["not estimated but no source: no note", { carrier_code: "dhl", procurementValueEstimated: false }, true, "Versandprofil: Inland"],
    [
      "GLS without a GLS account tells which carrier to set up",
      { carrier_code: "gls", procurementValueEstimated: true },
      false,
      "Versandprofil: Inland (GLS nicht eingerichtet) · EK geschätzt",
    ],
    ["no account and no code: no hint", {}, false, null],
    ["no rule name: no hint", { carrier_code: "dhl", matchedRule: { id: "r1" } }, true, null],
  ] as const)("%s", (_case, data, matching, expected) => {
    expect(decideHintText(answer(data), matching)).toBe(expected);
  });

  it("reads an answer without envelope and without rule", () => {
    expect(readDecision({ carrier_code: "DHL", product: " V01PAK " })).toEqual({
      carrierCode: "dhl",
      product: "V01PAK",
      ruleId: "",
      ruleName: "",
      procurementValueEstimated: null,
      procurementValueSource: "",
    });
  });
});
