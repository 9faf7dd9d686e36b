import { afterAll, describe, expect, it } from "vitest";
import { calibrationStatus } from "./scale-calibration.js";
import { loadLimitWarning } from "./scale-load-limit.js";

// The station's local days count, across the change to summer time on 29 March as well.
const previousZone = process.env.TZ;
process.env.TZ = "Europe/Berlin";
afterAll(() => {
  if (previousZone === undefined) delete process.env.TZ;
  else process.env.TZ = previousZone;
});
// Late in the evening, so that a computation in hours instead of local days would round wrongly.
const NOW = new Date(2026, 2, 10, 22, 45);

describe("calibrationStatus", () => {
  it.each([
    ["", "unknown", null, "Eichung nicht hinterlegt"],
    ["2026-02-30", "unknown", null, "Eichung nicht hinterlegt"],
    ["2026-03-09", "expired", -1, "Eichung seit 09.03.2026 abgelaufen"],
    ["2026-03-10", "soon", 0, "Eichung läuft am 10.03.2026 ab (heute)"],
    ["2026-03-11", "soon", 1, "Eichung läuft am 11.03.2026 ab (in 1 Tagen)"],
    ["2026-04-09", "soon", 30, "Eichung läuft am 09.04.2026 ab (in 30 Tagen)"],
    ["2026-04-10", "ok", 31, "Geeicht bis 10.04.2026"],
    ["2027-01-01", "ok", 297, "Geeicht bis 01.01.2027"],
  ])("%j", (calibratedUntil, level, days, text) => {
    expect(calibrationStatus({ calibratedUntil }, NOW)).toEqual({ level, days, text });
  });
});

describe("loadLimitWarning", () => {
  const plate = { minLoadG: 40, maxLoadG: 24000 };
  it.each([
    [0, plate, ""],
    [-3, plate, ""],
    [39, plate, "Unter der Mindestlast der Waage (40 g) — Anzeige nicht verlässlich."],
    [40, plate, ""],
    [24000, plate, ""],
    [24001, plate, "Über der Höchstlast der Waage (24000 g) — Anzeige nicht verlässlich."],
    [5, { minLoadG: null, maxLoadG: null }, ""],
    [99999, { minLoadG: 40, maxLoadG: null }, ""],
  ])("%d g with %j", (grams, config, warning) => {
    expect(loadLimitWarning(grams, config)).toBe(warning);
  });
});
