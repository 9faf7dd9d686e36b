import { describe, expect, it } from "vitest";
import { fact } from "./queue-fact.fixture.js";
import { activeFacetChips, applyFacets, facetOptions, matchesQuery } from "./queue-facets.js";
import { effectiveSegment, offeredSegments, segmentById, segmentCounts } from "./queue-segments.js";
import { destinationZone, isThirdCountry } from "./queue-zones.js";

const now = Date.UTC(2026, 11, 15, 10);
const hold = { id: "h", orderId: "held", reasonCode: "X", note: "", heldByUserId: "", heldAt: "" };

describe("zones", () => {
  it.each([
    ["de", "inland", false],
    [" at ", "eu", false],
    ["CH", "third", true],
    ["GB", "third", true],
    ["DEU", "unknown", false],
    ["", "unknown", false],
  ])("%j → %s, third country %s", (code, zone, third) => {
    expect([destinationZone(code), isThirdCountry(code)]).toEqual([zone, third]);
  });
});

describe("quick filters", () => {
  const facts = [
    fact("a", { deadline: now - 1, express: true }),
    fact("b", { deadline: now + 60_000, positions: 3, country: "CH" }),
    fact("held", { held: hold, express: true }),
    fact("fba", { fba: true, deadline: now - 1 }),
    fact("c", { stock: "none", skips: 2, addressIncomplete: true }),
  ];

  it("counts held orders only under Gesperrt and FBA orders only under Amazon FBA", () => {
    expect(segmentCounts(facts, now)).toEqual({
      all: 3,
      over: 1,
      soon: 1,
      today: 2,
      express: 1,
      single: 2,
      multi: 1,
      third: 1,
      nostock: 1,
      address: 1,
      skipped: 1,
      held: 1,
      fba: 1,
    });
  });

  it("falls back to Alle when the chosen filter has no hits, but keeps Ohne Bestand", () => {
    const counts = segmentCounts([fact("x", { express: false })], now);
    expect(effectiveSegment("express", counts).id).toBe("all");
    expect(effectiveSegment("nostock", counts).id).toBe("nostock");
    expect(offeredSegments(counts).map((segment) => segment.id)).toEqual(["all", "single", "nostock"]);
    expect(segmentById("unknown").id).toBe("all");
  });
});

describe("search and facets", () => {
  it.each([
    ["müller 12", true],
    ["MÜLLER 12345", true],
    ["müller 99", false],
    ["   ", true],
  ])("query %j", (query, found) => {
    expect(matchesQuery(fact("m", { search: "a-1001 müller 12345 berlin" }), query)).toBe(found);
  });

  const facts = [
    fact("de1", { country: "DE", channel: "Shopify" }),
    fact("de2", { country: "DE", channel: "Amazon", express: true }),
    fact("at", { country: "AT", channel: "Amazon", packstation: true }),
    fact("ch", { country: "CH", channel: "eBay", positions: 2, express: true, partial: true }),
  ];
  const ids = (list: { id: string }[]) => list.map((entry) => entry.id);

  it("combines values of one facet with OR and facets with AND", () => {
    expect(ids(applyFacets(facts, { country: ["DE", "AT"] }))).toEqual(["de1", "de2", "at"]);
    expect(ids(applyFacets(facts, { country: ["DE", "AT"], channel: ["Amazon"] }))).toEqual(["de2", "at"]);
    expect(ids(applyFacets(facts, { flags: ["express", "packstation"] }))).toEqual(["de2", "at", "ch"]);
    expect(ids(applyFacets(facts, { country: ["DE"], channel: ["eBay"] }, { omit: "channel" }))).toEqual(["de1", "de2"]);
  });

  it("counts options with the other facets applied, by count then label, keeping a chosen empty value", () => {
    const options = facetOptions(facts, { channel: ["Amazon"], country: ["CH"] });
    expect(options.country).toEqual([
      { value: "AT", label: "AT", count: 1, selected: false },
      { value: "DE", label: "DE", count: 1, selected: false },
      { value: "CH", label: "CH", count: 0, selected: true },
    ]);
    expect(options.channel.map((option) => [option.value, option.count])).toEqual([
      ["eBay", 1],
      ["Amazon", 0],
    ]);
    expect(options.zone).toEqual([]);
  });

  it("labels the chips", () => {
    expect(activeFacetChips({ zone: ["third"], flags: ["partial"] }).map((chip) => chip.text)).toEqual(["Zielgebiet: Drittland", "Kennzeichen: Teilversand"]);
  });
});
