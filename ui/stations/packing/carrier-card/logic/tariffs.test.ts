import { describe, expect, it } from "vitest";
import type { ServiceOption } from "../../carriers/logic/carrier-types.js";
import { chooseTariff, isBookableTariffId, tariffLoadKey, tariffOptionTexts } from "./tariffs.js";

const option = (id: string, price: number | null, fields: Partial<ServiceOption> = {}): ServiceOption => ({ id, name: `T${id}`, price, ...fields });

describe("chooseTariff", () => {
  it.each([
    ["the chosen tariff when offered", [option("1", 9), option("2", 4)], "1", "1"],
    ["else the cheapest priced one", [option("1", 9), option("2", 4), option("3", null)], "7", "2"],
    ["a price of 0 is the cheapest", [option("1", 9), option("2", 0)], null, "2"],
    ["no prices: the first", [option("5", null), option("6", null)], null, "5"],
    ["no options: none", [], "1", null],
  ] as const)("%s", (_case, options, chosen, expected) => {
    expect(chooseTariff(options, chosen)).toBe(expected);
  });
});

describe("tariff load key and bookable id", () => {
  const key = { weightG: 812, produktcode: "2", credentialId: "pak-1", countryCode: "AT", countryName: "Österreich" };
  it("changes with weight, category, account and each part of the destination, not with rounding noise", () => {
    const base = tariffLoadKey(key);
    expect(tariffLoadKey({ ...key, weightG: 812.2 })).toBe(base);
    for (const change of [{ weightG: 813 }, { produktcode: "3" }, { credentialId: "pak-2" }, { countryCode: "CH" }, { countryName: "Austria" }]) {
      expect(tariffLoadKey({ ...key, ...change })).not.toBe(base);
    }
  });

  it.each([
    ["4711", true],
    ["0", false],
    ["-3", false],
    ["12a", false],
    [null, false],
  ] as const)("%s bookable: %s", (id, expected) => {
    expect(isBookableTariffId(id)).toBe(expected);
  });
});

describe("tariffOptionTexts", () => {
  it("shows every fact of a full option", () => {
    const texts = tariffOptionTexts(
      option("1", 7.9, { carrier: "dpd", tracking: true, signature: true, insured: true, insuranceAmount: 500, transitFrom: 2, transitTo: 4, currency: "CHF" }),
      true,
    );
    expect(texts.name).toBe("T1");
    expect(texts.badges).toEqual(["günstigste"]);
    expect(texts.facts).toEqual([
      "DPD",
      "📍 Sendungsverfolgung",
      "✍ Unterschrift",
      expect.stringMatching(/^🛡 versichert bis 500,00\sCHF$/),
      "🕒 2–4 Tage Laufzeit",
    ]);
    expect(texts.price).toMatch(/^7,90\sCHF$/);
  });

  it.each([
    ["equal days", { transitFrom: 3, transitTo: 3 }, "🕒 3 Tage Laufzeit"],
    ["only one known", { transitFrom: null, transitTo: 5 }, "🕒 5 Tage Laufzeit"],
    ["insured without amount", { insured: true }, "🛡 versichert"],
  ])("%s", (_case, fields, fact) => {
    expect(tariffOptionTexts(option("1", null, fields), false).facts).toEqual([fact]);
  });

  it("names an unnamed option 'Tarif', shows EUR by default and no price when none is known", () => {
    expect(tariffOptionTexts({ id: "1", name: " ", price: 4.5 }, false)).toMatchObject({
      name: "Tarif",
      badges: [],
      price: expect.stringMatching(/^4,50\s€$/),
    });
    expect(tariffOptionTexts(option("1", null), false).price).toBeNull();
  });
});
