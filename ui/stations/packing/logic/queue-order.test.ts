import { describe, expect, it } from "vitest";
import { bundleEntries, type QueueEntry } from "./queue-entries.js";
import { fact } from "./queue-fact.fixture.js";
import { holdProblem, holdReasonLabel, holdsByOrderId, skipCountsByOrderId } from "./queue-holds.js";
import { sortFacts, storedSortId } from "./queue-sort.js";
import { visibleWindow } from "./queue-window.js";

const HOUR = 3_600_000;
const now = new Date(2026, 11, 15, 10, 0).getTime();
const ids = (list: { id: string }[]) => list.map((entry) => entry.id);

describe("sortFacts", () => {
  it("pack: overdue multi before non-overdue express single; express first within a bucket; same SKUs together", () => {
    const facts = [
      fact("expressSingle", { deadline: now + HOUR, express: true }),
      fact("overMulti", { deadline: now - HOUR, positions: 2 }),
      fact("soonPlain", { deadline: now + 2 * HOUR }),
      ...Array.from({ length: 3 }, (_, i) => fact(`x${i}`, { singleSku: "X", createdAt: 10 - i })),
      fact("y", { singleSku: "W" }),
      fact("noSku", { positions: 1, singleSku: null }),
    ];
    expect(ids(sortFacts(facts, "pack", "asc", { now }))).toEqual(["overMulti", "expressSingle", "soonPlain", "y", "x2", "x1", "x0", "noSku"]);
  });

  it.each([
    ["due: next deadline first, none last, ties by age", "due", ["soon", "late", "old", "young"]],
    ["age: oldest first, ties by id", "age", ["old", "late", "young", "soon"]],
    ["positions: fewer positions, then fewer units", "positions", ["soon", "old", "young", "late"]],
    ["zone: third country, EU, inland", "zone", ["late", "young", "soon", "old"]],
    ["channel: German collation, then due", "channel", ["late", "soon", "old", "young"]],
  ])("%s", (_case, sortId, expected) => {
    const facts = [
      fact("young", { createdAt: 5, positions: 2, units: 2, country: "AT", channel: "Ötto" }),
      fact("old", { createdAt: 1, positions: 2, units: 1, country: "DE", channel: "Otto" }),
      fact("soon", { createdAt: 9, deadline: now + HOUR, country: "DE", channel: "eBay" }),
      fact("late", { createdAt: 5, deadline: now + 9 * HOUR, positions: 3, country: "CH", channel: "Amazon" }),
    ];
    expect(ids(sortFacts(facts, sortId, "asc", { now }))).toEqual(expected);
  });

  it("channel: texts that collate equal (composed and decomposed Ö) are one channel, ordered by due within it", () => {
    const facts = [
      fact("composedLate", { channel: "\u00d6tto", deadline: now + 5 * HOUR }),
      fact("amazon", { channel: "Amazon", deadline: now + 9 * HOUR }),
      fact("decomposedSoon", { channel: "O\u0308tto", deadline: now + HOUR }),
      fact("otto", { channel: "Otto", deadline: now }),
      fact("composedSoonest", { channel: "\u00d6tto", deadline: now + 0.5 * HOUR }),
    ];
    expect(ids(sortFacts(facts, "channel", "asc", { now }))).toEqual(["amazon", "otto", "composedSoonest", "decomposedSoon", "composedLate"]);
  });

  it("bin: rack bins first, then by code, missing bins last, equal bins by age; desc reverses", () => {
    const facts = [
      fact("none", { createdAt: 0 }),
      fact("b", { createdAt: 3 }),
      fact("rack", { createdAt: 4 }),
      fact("a2", { createdAt: 2 }),
      fact("a1", { createdAt: 1 }),
    ];
    const routeBins = new Map([
      ["b", "B-01"],
      ["rack", "EGRE-9"],
      ["a2", "A-05"],
      ["a1", "A-05"],
    ]);
    const context = { now, routeBins, binPreference: (bin: string) => (bin.startsWith("EGRE") ? 0 : 1) };
    expect(ids(sortFacts(facts, "bin", "asc", context))).toEqual(["rack", "a1", "a2", "b", "none"]);
    expect(ids(sortFacts(facts, "bin", "desc", context))).toEqual(["none", "b", "a2", "a1", "rack"]);
  });

  it.each([
    ["fifo", "age"],
    ["bin", "bin"],
    ["random", "pack"],
    [null, "pack"],
  ])("stored sort %j reads as %s", (stored, id) => {
    expect(storedSortId(stored)).toBe(id);
  });
});

describe("bundleEntries", () => {
  it("single orders X, Y, X give header X, X, X, then Y; groups of one stay plain", () => {
    const entries = bundleEntries([
      fact("x1", { singleSku: "X", units: 2, firstTitle: "Becher" }),
      fact("y", { singleSku: "Y" }),
      fact("multi", { singleSku: null, positions: 2 }),
      fact("x2", { singleSku: "X", units: 1 }),
    ]);
    const shape = (entry: QueueEntry) =>
      entry.kind === "bundle" ? `[${entry.sku} ${entry.count}× ${entry.units} ${entry.title}]` : `${entry.fact.id}${entry.grouped ? "*" : ""}`;
    expect(entries.map(shape)).toEqual(["[X 2× 3 Becher]", "x1*", "x2*", "y", "multi"]);
  });
});

describe("visibleWindow", () => {
  it.each([
    [0, 700, 1000, { start: 0, end: 16, padTop: 0, padBottom: 984 * 70 }],
    [7000, 700, 1000, { start: 94, end: 116, padTop: 94 * 70, padBottom: 884 * 70 }],
    [NaN, NaN, 50, { start: 0, end: 7, padTop: 0, padBottom: 43 * 70 }],
    [999_999, 700, 20, { start: 13, end: 20, padTop: 13 * 70, padBottom: 0 }],
    [0, 700, 0, { start: 0, end: 0, padTop: 0, padBottom: 0 }],
  ])("scroll %d, height %d, %d rows", (scroll, height, count, expected) => {
    expect(visibleWindow(scroll, height, count)).toEqual(expected);
  });
});

describe("holds and skips", () => {
  it("an order whose only hold is inactive is not held", () => {
    const holds = holdsByOrderId([
      { id: "1", orderId: "o1", reasonCode: "ADRESSE_PRUEFEN", active: true },
      { id: "2", orderId: "o2", reasonCode: "X", active: false },
      { id: "3", reasonCode: "X" },
    ]);
    expect([...holds.keys()]).toEqual(["o1"]);
  });

  it("keeps skip counts above 0", () => {
    expect([...skipCountsByOrderId([{ orderId: "a", skipCount: 2 }, { orderId: "b", skipCount: 0 }, { skipCount: 1 }])]).toEqual([["a", 2]]);
  });

  it.each([
    ["ADRESSE_PRUEFEN", "Adresse prüfen"],
    ["NEU", "NEU"],
    ["", "Gesperrt"],
  ])("reason %j reads %j", (code, label) => {
    expect(holdReasonLabel(code, [{ code: "ADRESSE_PRUEFEN", label: "Adresse prüfen" }])).toBe(label);
  });

  it.each([
    ["", "", "Bitte einen Sperrgrund wählen."],
    ["SONSTIGES", "  ", "Bei „Sonstiges“ ist eine Notiz nötig."],
    ["SONSTIGES", "Kunde ruft an", null],
    ["ADRESSE_PRUEFEN", "", null],
  ])("hold %j with note %j", (reason, note, problem) => {
    expect(holdProblem(reason, note)).toBe(problem);
  });
});
