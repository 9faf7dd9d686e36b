import { describe, expect, it } from "vitest";
import { orderTo } from "./carrier-logic.fixture.js";
import { destinationA2, dhlConsigneeA2, invalidCountryText, pakajoDestinationIso3 } from "./destination.js";

describe("destination country", () => {
  it.each([
    ["a code", { country_code: "AT" }, "AT", "AUT"],
    ["a lower-case code", { country_code: "at" }, "AT", "AUT"],
    ["Kaufland's spelling", { countryCode: "NL" }, "NL", "NLD"],
    ["an alpha-3 code", { country_code: "CHE" }, "CH", "CHE"],
    ["a known name without code", { country: "Deutschland" }, "DE", "DEU"],
    ["an English name", { country: "Austria" }, "AT", "AUT"],
    ["a code in the country field", { country: "AL" }, "AL", "ALB"],
    ["an unreadable code but a known name", { country_code: "X1", country: "Frankreich" }, "FR", "FRA"],
    ["no country at all", { city: "Berlin" }, "DE", "DEU"],
    ["blank fields", { country_code: " ", country: "" }, "DE", "DEU"],
    ["no address", null, "DE", "DEU"],
    ["the address as JSON text", JSON.stringify({ country_code: "PL" }), "PL", "POL"],
  ])("%s", (_case, address, a2, iso3) => {
    const order = orderTo(address);
    expect(destinationA2(order)).toBe(a2);
    expect(pakajoDestinationIso3(order)).toBe(iso3);
  });

  it.each([
    ["a name the station does not know", { country: "Albanien" }, "Albanien"],
    ["a two-letter code that is no country", { country_code: "ZZ" }, "ZZ"],
    ["a code that is no code, and a name", { country_code: "Deutschlandd", country: "Atlantis" }, "Deutschlandd"],
  ])("%s is never taken as Germany", (_case, address, stated) => {
    const order = orderTo(address);
    expect(destinationA2(order)).toBeNull();
    expect(dhlConsigneeA2(order)).toBe("DE");
    expect(() => pakajoDestinationIso3(order)).toThrow(
      `Kein Label möglich: Das Land in der Lieferadresse ist ungültig („${stated}“). Ohne gültiges Land kann der Packtisch keine Versandpreise laden. Bitte „✏ Adresse anpassen“ öffnen und im Feld „Land“ den Ländercode eintragen, z. B. AL für Albanien.`,
    );
    expect(invalidCountryText(order)).toContain(`(„${stated}“)`);
  });
});
