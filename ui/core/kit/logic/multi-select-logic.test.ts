import { describe, expect, it } from "vitest";
import { filterOptions, orderedSelection, selectionSummary, shouldCommit, toggleSelection } from "./multi-select-logic.js";

const OPTIONS = [
  { id: "dhl", name: "DHL Paket" },
  { id: "gls", name: "GLS" },
  { id: "pak", name: "Pakajo" },
];

describe("selectionSummary", () => {
  it.each([
    [[], undefined, "Alle"],
    [[], "Alle Versender", "Alle Versender"],
    [["gls"], undefined, "GLS"],
    [["gone"], undefined, "1 gewählt"],
    [["dhl", "gls"], undefined, "2 gewählt"],
  ])("%j → %j", (selected, allLabel, summary) => {
    expect(selectionSummary(OPTIONS, selected, allLabel)).toBe(summary);
  });
});

describe("shouldCommit", () => {
  it.each([
    [[], [], false],
    [["dhl", "gls"], ["gls", "dhl"], false],
    [["dhl"], ["dhl", "gls"], true],
    [["dhl", "gls"], ["dhl"], true],
    [["dhl"], ["gls"], true],
    [["dhl"], [], true],
  ])("%j → %j: %s", (before, after, expected) => {
    expect(shouldCommit(before, after)).toBe(expected);
  });
});

describe("filterOptions", () => {
  it.each([
    ["", ["dhl", "gls", "pak"]],
    ["  ", ["dhl", "gls", "pak"]],
    ["pa", ["dhl", "pak"]],
    ["GLS", ["gls"]],
    ["ups", []],
  ])("%j → %j", (query, ids) => {
    expect(filterOptions(OPTIONS, query).map((option) => option.id)).toEqual(ids);
  });
});

describe("toggleSelection and orderedSelection", () => {
  it("keeps the options' order and ids that are not (or no longer) options", () => {
    expect(toggleSelection(OPTIONS, ["gone", "pak"], "dhl", true)).toEqual(["dhl", "pak", "gone"]);
    expect(toggleSelection(OPTIONS, ["dhl", "pak"], "dhl", false)).toEqual(["pak"]);
    expect(orderedSelection(OPTIONS, ["pak", "pak", "dhl"])).toEqual(["dhl", "pak"]);
  });
});
