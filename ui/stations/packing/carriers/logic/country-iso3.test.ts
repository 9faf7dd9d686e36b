import { describe, expect, it } from "vitest";
import { ISO2_TO_ISO3, toIso2, toIso3 } from "./country-iso3.js";

describe("ISO country codes", () => {
  it.each([
    ["AL", "ALB"],
    [" de ", "DEU"],
    ["DEU", "DEU"],
    ["gb", "GBR"],
    ["XK", "XKX"],
    ["XYZ", ""],
    ["ZZ", ""],
    ["Deutschland", ""],
    ["", ""],
    [null, ""],
  ])("toIso3(%j) = %j", (value, iso3) => expect(toIso3(value)).toBe(iso3));

  it.each([
    ["AUT", "AT"],
    ["at", "AT"],
    ["XKX", "XK"],
    ["QQQ", ""],
  ])("toIso2(%j) = %j", (value, iso2) => expect(toIso2(value)).toBe(iso2));

  it("knows all 249 ISO 3166-1 countries plus Kosovo, each alpha-3 once", () => {
    expect(ISO2_TO_ISO3.size).toBe(250);
    expect(new Set(ISO2_TO_ISO3.values()).size).toBe(250);
    expect([...ISO2_TO_ISO3].every(([a2, a3]) => /^[A-Z]{2}$/.test(a2) && /^[A-Z]{3}$/.test(a3))).toBe(true);
  });
});
