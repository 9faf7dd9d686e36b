import { describe, expect, test } from "vitest";
import {
  blockerText,
  customsMissingCount,
  expectedPackageWeight,
  openPoints,
  uncheckedComponentTitles,
  weightDeviationPct,
  type OpenPointInput,
} from "./pack-finish.js";
import { finishBarTexts, labelButtonLook, stepStates } from "./finish-bar.js";
import { packLine } from "./pack-lines.fixture.js";

const none: OpenPointInput = { weighingRequired: false, actualG: null, expectedG: null, address: null, customsMissing: 0, uncheckedComponents: [] };

describe("weights", () => {
  test.each([
    [800, 200, 1000],
    [800.4, 0, 800],
    [800, -5, 800],
    [0, 200, null],
    [null, 200, null],
  ])("expected parcel weight of goods %s and tare %s → %s", (goods, tare, expected) => {
    expect(expectedPackageWeight(goods, tare)).toBe(expected);
  });

  test.each([
    [1250, 1000, 25],
    [700, 600, 16.67],
    [0, 1000, null],
    [500, 0, null],
  ])("deviation of %s against %s → %s", (actual, expected, pct) => {
    const deviation = weightDeviationPct(actual, expected);
    expect(deviation === null ? null : Number(deviation.toFixed(2))).toBe(pct);
  });
});

describe("openPoints", () => {
  test.each([
    ["nothing open", {}, []],
    ["scale configured, field empty", { weighingRequired: true }, ["Gewicht fehlt"]],
    ["no scale, field empty: no point", { actualG: 0 }, []],
    [
      "target 800 + tare 200, weighed 1 250",
      { actualG: 1250, expectedG: expectedPackageWeight(800, 200) },
      ["Gewicht weicht 25 % vom Soll ab (1250 g statt 1000 g)"],
    ],
    ["weighed 1 190: within tolerance", { actualG: 1190, expectedG: 1000 }, []],
    ["exactly 20 %: within tolerance", { actualG: 1200, expectedG: 1000 }, []],
    ["address without messages", { address: { valid: false } }, ["Adresse: nicht bestätigt"]],
    ["address messages", { address: { valid: false, messages: ["PLZ fehlt", " Ort fehlt "] } }, ["Adresse: PLZ fehlt; Ort fehlt"]],
    ["valid address", { address: { valid: true } }, []],
    ["two lines without customs weight", { customsMissing: 2 }, ["Zoll: Positionsgewicht fehlt bei 2 Positionen"]],
    ["one line without customs weight", { customsMissing: 1 }, ["Zoll: Positionsgewicht fehlt bei 1 Position"]],
    ["unchecked set components", { uncheckedComponents: ["Karte", "Mini-Set"] }, ["Set-Bestandteil nicht prüfbar: Karte, Mini-Set"]],
  ])("%s", (_name, change, labels) => {
    expect(openPoints({ ...none, ...change }).map((point) => point.label)).toEqual(labels);
  });

  test("points keep their order and only the customs point is marked", () => {
    const points = openPoints({
      weighingRequired: true,
      actualG: null,
      expectedG: 1000,
      address: { valid: false },
      customsMissing: 1,
      uncheckedComponents: ["Karte"],
    });
    expect(points.map((point) => [point.id, point.customs ?? false])).toEqual([
      ["set-component", false],
      ["weight-missing", false],
      ["address", false],
      ["customs-weight", true],
    ]);
  });

  test("customs count: selected lines without a unit weight, third countries only", () => {
    const lines = [packLine({ variant: { weight: 0, grams: 120 } }), packLine({}), packLine({ weight: 0, grams: null }), packLine({}, { selected: false })];
    expect(customsMissingCount(lines, true)).toBe(2);
    expect(customsMissingCount(lines, false)).toBe(0);
  });

  test("unchecked components are the marked ones", () => {
    expect(uncheckedComponentTitles([packLine({ title: "Karte" }, { _uncheckable: "no-variant" }), packLine({ title: "Becher" })])).toEqual(["Karte"]);
  });
});

describe("blockerText", () => {
  const point = openPoints({ ...none, weighingRequired: true });
  test.each([
    ["offline wins over open units", { online: false, rest: 3 }, { text: "Offline — Label erst wieder mit Netz", hard: true }],
    ["units open", { rest: 2 }, { text: "Noch 2 Artikel offen", hard: true }],
    ["Pakajo without tariff", { pakajoTariffMissing: true }, { text: "Versandprodukt fehlt — erst Gewicht erfassen", hard: true }],
    [
      "open points are soft",
      { points: [...point, ...openPoints({ ...none, customsMissing: 1 })] },
      { text: "Gewicht fehlt · Zoll: Positionsgewicht fehlt bei 1 Position", hard: false },
    ],
    ["nothing", {}, null],
  ])("%s", (_name, change, blocker) => {
    expect(blockerText({ online: true, rest: 0, pakajoTariffMissing: false, points: [], ...change })).toEqual(blocker);
  });
});

describe("finish bar", () => {
  test.each([
    [
      { packed: 0, total: 4, pct: 0, rest: 4 },
      0,
      { ringOffset: 107, pctText: "0%", countText: "0 von 4 Artikeln gepackt", subline: "Scanfeld ist aktiv — einfach scannen" },
    ],
    [
      { packed: 1, total: 3, pct: 33, rest: 2 },
      1,
      { ringOffset: 72, pctText: "33%", countText: "1 von 3 Artikeln gepackt", subline: "Scanfeld ist aktiv — einfach scannen" },
    ],
    [
      { packed: 3, total: 3, pct: 100, rest: 0 },
      1,
      { ringOffset: 0, pctText: "100%", countText: "3 von 3 Artikeln gepackt", subline: "Offene Punkte — Abschluss nur mit Begründung" },
    ],
    [{ packed: 3, total: 3, pct: 100, rest: 0 }, 0, { ringOffset: 0, pctText: "100%", countText: "3 von 3 Artikeln gepackt", subline: "Alles vollständig" }],
  ])("progress %j with %i open points", (progress, points, texts) => {
    expect(finishBarTexts(progress, points)).toEqual(texts);
  });

  test("the button warns only for an override without a hard block", () => {
    expect(labelButtonLook(1, false)).toEqual({ text: "⚠ Trotz offener Punkte abschließen", warning: true });
    expect(labelButtonLook(1, true).text).toBe("⎙ Label erstellen & abschließen");
    expect(labelButtonLook(0, false).warning).toBe(false);
  });

  test.each([
    [{ allPacked: false, routeReady: true, hasLabel: false }, ["active", "todo", "todo"]],
    [{ allPacked: true, routeReady: false, hasLabel: false }, ["done", "active", "todo"]],
    [{ allPacked: true, routeReady: true, hasLabel: false }, ["done", "done", "active"]],
    [{ allPacked: true, routeReady: false, hasLabel: true }, ["done", "done", "done"]],
  ])("steps of %j", (input, states) => {
    expect(stepStates(input)).toEqual(states);
  });
});
