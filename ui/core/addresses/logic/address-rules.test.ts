import { describe, expect, it } from "vitest";
import { validateDhlShippingAddress } from "./address-fields.js";
import { validateGlsShippingAddress } from "./address-gls.js";
import { addressKind } from "./address-kind.js";
import { splitStreet } from "./street-split.js";

const valid = { first_name: "Erika", last_name: "Muster", address1: "Hauptstraße 5", zip: "10115", city: "Berlin", country_code: "DE" };
const x = (n: number) => "x".repeat(n);

describe("addressKind", () => {
  it.each([
    [{ address1: "Packstation 123" }, "packstation"],
    [{ address1: "Pack - Station 123" }, "packstation"],
    [{ address2: "paketstation 7" }, "packstation"],
    [{ address1: "Postfiliale 512" }, "postfiliale"],
    [{ address1: "Post-Filiale 512" }, "postfiliale"],
    [{ address2: "DHL Paketshop" }, "postfiliale"],
    [{ address1: "Sparkasse Filiale Mitte" }, "normal"],
    [{ address1: "Hauptstraße 5" }, "normal"],
  ])("%j → %s", (address, kind) => {
    expect(addressKind(address)).toBe(kind);
  });
});

describe("splitStreet", () => {
  it.each([
    ["Hauptstraße 12a-14b", "", { street: "Hauptstraße", houseNumber: "12a-14b" }],
    ["Hauptstraße 12a – 14b", "", { street: "Hauptstraße", houseNumber: "12a-14b" }],
    ["Hauptstr.12", "", { street: "Hauptstr.", houseNumber: "12" }],
    ["Bahnhofstrasse7", "", { street: "Bahnhofstrasse", houseNumber: "7" }],
    ["Am Hang12", "", null],
    ["Straße des 17. Juni 5", "", { street: "Straße des 17. Juni", houseNumber: "5" }],
    ["Hauptstraße, Nr. 5", "", { street: "Hauptstraße", houseNumber: "5" }],
    ["Ringweg 3 / 1", "", { street: "Ringweg", houseNumber: "3/1" }],
    ["Ringweg 3/b", "", { street: "Ringweg", houseNumber: "3/b" }],
    ["Lindenallee 12 1/2", "", { street: "Lindenallee", houseNumber: "12 1/2" }],
    ["Lindenallee 7½", "", { street: "Lindenallee", houseNumber: "7½" }],
    ["Am Markt", "3a", { street: "Am Markt", houseNumber: "3a" }],
    ["Am Markt", "Hinterhaus 2", null],
    ["Postfach 12 34", "", null],
    ["P O Box 55", "", null],
    ["p.o.box 55", "", null],
  ])("%j + %j", (address1, address2, parts) => {
    expect(splitStreet(address1, address2)).toEqual(parts);
  });
});

describe("validateDhlShippingAddress", () => {
  it.each([
    ["a valid address", {}, {}],
    ["no name", { first_name: "", last_name: " " }, { first_name: "Empfängername ist erforderlich." }],
    ["name from `name`", { first_name: "", last_name: "", name: "Erika Muster" }, {}],
    ["a name of 51 characters", { first_name: x(25), last_name: x(25) }, { first_name: "Empfängername darf für DHL höchstens 50 Zeichen haben." }],
    ["a company of 51", { company: x(51) }, { company: "Firma darf für DHL höchstens 50 Zeichen haben." }],
    ["no street", { address1: "" }, { address1: "Straße und Hausnummer sind erforderlich." }],
    ["a street of 51 on a normal address", { address1: `${x(51)} 5` }, { address1: "Straße darf für DHL höchstens 50 Zeichen haben." }],
    ["an unsplittable line of 51", { address1: x(51) }, { address1: "Straße darf für DHL höchstens 50 Zeichen haben." }],
    ["a house number of 11", { address1: "Hauptstraße 12345678-901" }, { address1: "Hausnummer darf für DHL höchstens 10 Zeichen haben." }],
    ["an addition of 51", { address2: x(51) }, { address2: "Adresszusatz darf für DHL höchstens 50 Zeichen haben." }],
    ["postcode from postal_code", { zip: "", postal_code: "10115" }, {}],
    ["no postcode", { zip: "" }, { zip: "PLZ ist erforderlich." }],
    ["a postcode of 11", { zip: x(11) }, { zip: "PLZ darf für DHL höchstens 10 Zeichen haben." }],
    ["no city", { city: "" }, { city: "Ort ist erforderlich." }],
    ["a city of 41", { city: x(41) }, { city: "Ort darf für DHL höchstens 40 Zeichen haben." }],
    ["a post office city of 60", { address1: "Postfiliale 512", city: x(60), email: "a@b.de" }, {}],
    ["a post office city of 81", { address1: "Postfiliale 512", city: x(81), email: "a@b.de" }, { city: "Ort darf für DHL höchstens 80 Zeichen haben." }],
    ["a three-letter country", { country_code: "DEU" }, { country_code: "Land muss als ISO-2-Code mit zwei Buchstaben angegeben werden." }],
    ["a phone of 21", { phone: "+49 ".padEnd(21, "1") }, { phone: "Telefon darf für DHL höchstens 20 Zeichen haben." }],
    ["an e-mail of 81", { email: `${x(76)}@b.de` }, { email: "E-Mail darf für DHL höchstens 80 Zeichen haben." }],
    ["an e-mail with a blank", { email: "a b@c.de" }, { email: "E-Mail-Adresse ist ungültig." }],
    ["an e-mail without dot", { email: "a@localhost" }, { email: "E-Mail-Adresse ist ungültig." }],
    ["a short Postnummer", { postnummer: "12345" }, { postnummer: "Postnummer muss aus 6–10 Ziffern bestehen." }],
    ["a locker without Postnummer", { address1: "Packstation 123" }, { postnummer: "Für eine Packstation ist die Postnummer erforderlich." }],
    ["a locker with Postnummer (no street split)", { address1: "Packstation 123", postnummer: "1234567" }, {}],
    [
      "a post office without Postnummer and e-mail",
      { address1: "Postfiliale 512" },
      { postnummer: "Für eine Postfiliale ist eine Postnummer oder E-Mail erforderlich." },
    ],
  ])("%s", (_case, change, errors) => {
    expect(validateDhlShippingAddress({ ...valid, ...change })).toEqual({ valid: Object.keys(errors).length === 0, errors });
  });
});

describe("validateGlsShippingAddress", () => {
  it.each([
    ["a valid address", {}, {}],
    [
      "names of 25 and 20 join to 46",
      { first_name: x(25), last_name: x(20) },
      { first_name: "Empfängername darf für GLS höchstens 40 Zeichen haben (ist 46)." },
    ],
    ["a street of 41", { address1: x(41) }, { address1: "Straße darf für GLS höchstens 40 Zeichen haben (ist 41)." }],
    ["a street of 40 with blanks around", { address1: `  ${x(40)}  ` }, {}],
    ["a postcode of 11", { zip: x(11) }, { zip: "PLZ darf für GLS höchstens 10 Zeichen haben." }],
    ["a city of 45", { city: x(45) }, { city: "Ort darf für GLS höchstens 40 Zeichen haben (ist 45)." }],
    ["a phone of 36", { phone: "1".repeat(36) }, { phone: "Telefon darf für GLS höchstens 35 Zeichen haben." }],
    [
      "everything missing",
      { first_name: "", last_name: "", address1: "", zip: "", city: "", country_code: "" },
      {
        first_name: "Empfängername ist erforderlich.",
        address1: "Straße und Hausnummer sind erforderlich.",
        zip: "PLZ ist erforderlich.",
        city: "Ort ist erforderlich.",
        country_code: "Land muss als ISO-2-Code mit zwei Buchstaben angegeben werden.",
      },
    ],
  ])("%s", (_case, change, errors) => {
    expect(validateGlsShippingAddress({ ...valid, ...change })).toEqual({ valid: Object.keys(errors).length === 0, errors });
  });
});
