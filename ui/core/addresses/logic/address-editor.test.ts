import { describe, expect, it } from "vitest";
import { applyGeocodeSuggestion, geocodeQuery, geocodeSuggestion, geocodeSuggestionText, postnummerCandidate, resolvePhone } from "./address-hints.js";
import { addressForSave, editedFieldsOf } from "./address-save.js";

describe("resolvePhone", () => {
  it.each([
    [{ phone: " 0301234 " }, { phone: "0409" }, { phone: "0301234", source: "shipping" }],
    [{ phone: "  " }, { phone: "0409" }, { phone: "0409", source: "billing" }],
    [{}, null, { phone: "", source: "none" }],
  ])("%j / %j", (delivery, billing, result) => {
    expect(resolvePhone(delivery, billing)).toEqual(result);
  });
});

describe("postnummerCandidate", () => {
  it.each([
    ["the 7-digit line of a locker, not the station's 3 digits", { address1: "Packstation 123", address2: "1234567", company: "Packstation 123" }, "1234567"],
    ["the same number twice counts once", { address1: "Postfiliale 5", address2: "1234567", company: " 1234567 " }, "1234567"],
    ["two different numbers: none", { address1: "Packstation 123", address2: "1234567", company: "7654321" }, null],
    ["a number inside a longer line: none", { address1: "Packstation 123", address2: "Kd-Nr 1234567" }, null],
    ["a postcode: none", { address1: "Packstation 123", address2: "10115" }, null],
    ["a normal address: none", { address1: "Hauptstraße 5", address2: "1234567" }, null],
    ["a Postnummer already there: none", { address1: "Packstation 123", address2: "1234567", postnummer: "7654321" }, null],
  ])("%s", (_case, address, candidate) => {
    expect(postnummerCandidate(address)).toBe(candidate);
  });
});

describe("geocoding help", () => {
  it("asks with the lower-cased country and proposes the first result", () => {
    expect(geocodeQuery({ address1: "Hauptstr 5", city: "Berlin", zip: "10115", country_code: "DE" })).toEqual({
      street: "Hauptstr 5",
      city: "Berlin",
      postalcode: "10115",
      country: "de",
      limit: "3",
    });
    const suggestion = geocodeSuggestion({
      success: true,
      data: {
        results: [{ lat: 1, lon: 2, address: { road: "Hauptstraße", house_number: "5", postcode: "10115", village: "Berlin", country_code: "de" } }, {}],
      },
    });
    expect(suggestion && geocodeSuggestionText(suggestion)).toBe("Hauptstraße 5, 10115 Berlin (DE)");
    expect(geocodeSuggestion({ results: [] })).toBeNull();
  });

  it("copies only the non-empty suggested fields", () => {
    const fields = editedFieldsOf({ address1: "Hauptstr 5", zip: "10115", city: "Berlin", country_code: "DE" });
    expect(applyGeocodeSuggestion(fields, { street: "Hauptstraße 5", zip: "", city: "Berlin-Mitte", countryCode: "" })).toMatchObject({
      address1: "Hauptstraße 5",
      zip: "10115",
      city: "Berlin-Mitte",
      country_code: "DE",
    });
  });
});

describe("addressForSave", () => {
  const previous = {
    first_name: "Erika",
    last_name: "Muster",
    address1: "Hauptstraße 5",
    zip: "1010",
    city: "Wien",
    country_code: "AT",
    province: "W",
    latitude: 48.2,
  };
  const fields = editedFieldsOf(previous);

  it("keeps the fields the editor does not show and stores the country of a written-out name", () => {
    const result = addressForSave(previous, { ...fields, country_code: "Deutschland", city: " Berlin " }, "dhl");
    expect(result).toEqual({ ok: true, address: { ...previous, ...fields, city: "Berlin", country_code: "DE", postnummer: "" } });
  });

  it.each([
    ["AUT for DHL", "AUT", "dhl", "Land „AUT“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen."],
    ["an unknown name for a carrier without limits", "Narnia", "pakajo", "Land „Narnia“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen."],
    ["a cleared field over a valid code", "", "pakajo", "Land fehlt — bitte ISO-2-Code (z. B. DE) eintragen."],
  ])("refuses %s instead of storing an empty country", (_case, country, carrier, message) => {
    expect(addressForSave(previous, { ...fields, country_code: country }, carrier)).toEqual({
      ok: false,
      errors: { country_code: message },
      firstInvalid: "country_code",
    });
  });

  it("names every invalid field and focuses the first in form order", () => {
    const result = addressForSave(previous, { ...fields, city: "", country_code: "AUT", first_name: "", last_name: "" }, "GLS");
    expect(result).toMatchObject({ ok: false, firstInvalid: "first_name" });
    expect(Object.keys(result.ok ? {} : result.errors).sort()).toEqual(["city", "country_code", "first_name"]);
  });

  it.each([
    ["pakajo", "123-456-7", "1234567"],
    ["dhl", "123-456-7", null],
    ["gls", "12 34 567", "1234567"],
  ])("Postnummer for %s", (carrier, typed, stored) => {
    const result = addressForSave(previous, { ...fields, postnummer: typed }, carrier);
    if (stored === null) expect(result).toMatchObject({ ok: false, errors: { postnummer: "Postnummer muss aus 6–10 Ziffern bestehen." } });
    else expect(result).toMatchObject({ ok: true, address: { postnummer: stored } });
  });

  it("a typed code outside the table is stored upper-cased", () => {
    expect(addressForSave(previous, { ...fields, country_code: "jp" }, "dhl")).toMatchObject({ ok: true, address: { country_code: "JP" } });
  });
});
