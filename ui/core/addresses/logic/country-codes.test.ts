import { describe, expect, it } from "vitest";
import { countryCodeForSave, countryNameToIso2, deriveAutofillCountryCode, editorCountryHint, ensureCountryCode } from "./country-codes.js";

describe("countryNameToIso2", () => {
  it.each([
    ["Österreich", "AT"],
    ["  Oesterreich ", "AT"],
    ["ÖSTERREICH", "AT"],
    ["Großbritannien", "GB"],
    ["Vereinigtes   Königreich", "GB"],
    ["Dänemark", "DK"],
    ["España", "ES"],
    ["uk", "GB"],
    ["at", "AT"],
    ["jp", ""],
    ["ZZ", ""],
    ["AUT", ""],
    ["Narnia", ""],
    ["", ""],
  ])("%j → %j", (name, code) => {
    expect(countryNameToIso2(name)).toBe(code);
  });
});

describe("ensureCountryCode", () => {
  it.each([
    [
      { country_code: "jp", country: "Deutschland" },
      { country_code: "JP", filled: false, source: "existing" },
    ],
    [
      { country_code: "", country: "Deutschland" },
      { country_code: "DE", filled: true, source: "name" },
    ],
    [
      { country_code: "AUT", country: "Österreich" },
      { country_code: "AT", filled: true, source: "name" },
    ],
    [{ country: "Narnia" }, { country_code: "", filled: false, source: "none" }],
  ])("%j", (address, result) => {
    expect(ensureCountryCode(address)).toEqual(result);
  });
});

describe("deriveAutofillCountryCode", () => {
  it("fills the code from the name of an address given as JSON text, keeping the other fields", () => {
    const order = { shipping_address: JSON.stringify({ city: "Wien", country: "Österreich" }) };
    expect(deriveAutofillCountryCode(order)).toEqual({ address: { city: "Wien", country: "Österreich", country_code: "AT" }, countryCode: "AT" });
  });

  it.each([
    ["a code exists", { shipping_address: { country_code: "de", country: "Österreich" } }],
    ["an unknown name", { shipping_address: { country: "Narnia" } }],
    ["no address", { shipping_address: "not json" }],
  ])("nothing to fill when %s", (_case, order) => {
    expect(deriveAutofillCountryCode(order)).toBeNull();
  });
});

describe("editorCountryHint", () => {
  it.each([
    [{ country: "Oesterreich" }, "✓ Land aus Name ergänzt: AT"],
    [{ country: "Narnia" }, "⚠ Land nicht ermittelbar — bitte ISO-2 (z. B. DE) eintragen."],
    [{ country_code: "AUT" }, "⚠ Land nicht ermittelbar — bitte ISO-2 (z. B. DE) eintragen."],
    [{ country_code: "DE" }, null],
    [{}, null],
  ])("%j", (address, text) => {
    expect(editorCountryHint(address)?.text ?? null).toBe(text);
  });
});

describe("countryCodeForSave", () => {
  it.each([
    ["Österreich", "DE", { countryCode: "AT" }],
    ["jp", "DE", { countryCode: "JP" }],
    ["AUT", "AT", { error: "Land „AUT“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen." }],
    ["Narnia", "", { error: "Land „Narnia“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen." }],
    ["  ", "AT", { error: "Land fehlt — bitte ISO-2-Code (z. B. DE) eintragen." }],
    ["", undefined, { countryCode: "" }],
  ])("%j over %j", (entry, previous, result) => {
    expect(countryCodeForSave(entry, previous)).toEqual(result);
  });
});
