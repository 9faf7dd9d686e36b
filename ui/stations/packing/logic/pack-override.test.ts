import { describe, expect, test } from "vitest";
import { ApiError } from "../../../core/api/error.js";
import { overrideDialogHint, overrideNote, packOverrideBody, persistOverride, type OverrideCalls, type OverrideStore } from "./pack-override.js";
import type { OpenPoint } from "./pack-finish.js";

const weight: OpenPoint = { id: "weight-deviation", label: "Gewicht weicht 25 % vom Soll ab (1250 g statt 1000 g)" };
const customs: OpenPoint = { id: "customs-weight", label: "Zoll: Positionsgewicht fehlt bei 1 Position", customs: true };

test("override body: labels trimmed and cut, empty ones left out, empty reason named, note only when given", () => {
  const long: OpenPoint = { id: "address", label: ` ${"x".repeat(400)} ` };
  expect(packOverrideBody([weight, long, { id: "address", label: "  " }, customs], { reason: "  ", note: " " })).toEqual({
    points: [
      { code: "weight-deviation", label: weight.label },
      { code: "address", label: "x".repeat(300) },
      { code: "customs-weight", label: customs.label, customs: true },
    ],
    reason: "ohne Angabe",
  });
  expect(packOverrideBody([weight], { reason: "Sonstiges", note: " Waage defekt " })).toMatchObject({ reason: "Sonstiges", note: "Waage defekt" });
});

test("protocol text", () => {
  const time = new Date("2026-03-01T10:00:00Z");
  expect(overrideNote([weight, customs], { reason: "Sonstiges", note: "Waage defekt" }, "lager@example.de", time)).toBe(
    "Abschluss trotz offener Punkte: Gewicht weicht 25 % vom Soll ab (1250 g statt 1000 g) | Zoll: Positionsgewicht fehlt bei 1 Position · Grund: Sonstiges · Notiz: Waage defekt · lager@example.de · 2026-03-01T10:00:00.000Z",
  );
  expect(overrideNote([], { reason: "", note: "" }, " ", time)).toBe("Abschluss trotz offener Punkte: — · Grund: — · unbekannt · 2026-03-01T10:00:00.000Z");
  expect(overrideDialogHint([customs])).toContain("Zolldokument");
  expect(overrideDialogHint([weight])).toBe("Nichts hält dich auf — die Entscheidung wird aber am Auftrag festgehalten.");
});

describe("persistOverride falls back until the override is held somewhere", () => {
  const ok = async () => ({});
  const fail = (status: number) => async () => {
    throw new ApiError("x", status);
  };
  test.each<[string, OpenPoint[], Partial<Record<"record" | "note" | "issue", () => Promise<unknown>>>, OverrideStore[], string | null, number]>([
    ["the record holds it", [weight], {}, ["record"], null, 0],
    ["older server: note, nothing logged for the missing route", [weight], { record: fail(404) }, ["note"], null, 0],
    ["record and note fail: low issue", [weight], { record: fail(500), note: fail(403) }, ["issue"], "LOW", 2],
    ["no answer counts as not stored", [weight], { record: fail(0) }, ["note"], null, 1],
    ["customs on an older server: note and a high issue", [customs], { record: fail(405) }, ["note", "issue"], "HIGH", 0],
    ["customs with the record stored still files the issue", [weight, customs], {}, ["record", "issue"], "HIGH", 0],
    ["everything fails: the session keeps the text", [weight], { record: fail(500), note: fail(500), issue: fail(500) }, ["memory"], "LOW", 3],
  ])("%s", async (_name, points, overrides, stores, severity, logged) => {
    const log: string[] = [];
    const remembered: string[] = [];
    let issueSeverity: string | null = null;
    const calls: OverrideCalls = {
      postOverride: overrides.record ?? ok,
      appendNote: overrides.note ?? ok,
      createIssue: async (level, note) => {
        issueSeverity = level;
        expect(note).toBe("protocol");
        return (overrides.issue ?? ok)();
      },
      rememberInSession: (text) => remembered.push(text),
      log: (message) => log.push(message),
    };
    expect(await persistOverride(points, { reason: "Sonstiges", note: "" }, "protocol", calls)).toEqual(stores);
    expect(issueSeverity).toBe(severity);
    expect(log).toHaveLength(logged);
    expect(remembered).toEqual(stores.includes("memory") ? ["protocol"] : []);
  });
});
