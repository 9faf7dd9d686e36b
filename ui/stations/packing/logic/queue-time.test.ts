import { describe, expect, it } from "vitest";
import { ageText, countdownText, dueBucket, durationText, laterTimestamp } from "./queue-time.js";

const MIN = 60_000;
const HOUR = 60 * MIN;
// 10:00 local time, so "today" ends 14 h later whatever zone the machine runs in.
const now = new Date(2026, 11, 15, 10, 0).getTime();

describe("dueBucket", () => {
  it.each([
    [null, "none"],
    [now - 1, "over"],
    [now, "soon"],
    [now + 3 * HOUR + 59 * MIN, "soon"],
    [now + 4 * HOUR, "today"],
    [new Date(2026, 11, 15, 23, 59, 59, 999).getTime(), "today"],
    [new Date(2026, 11, 16, 0, 0).getTime(), "later"],
  ])("%j → %s", (deadline, bucket) => {
    expect(dueBucket(deadline, now)).toBe(bucket);
  });
});

describe("durationText", () => {
  it.each([
    [0, "1 min"],
    [20_000, "1 min"],
    [59.4 * MIN, "59 min"],
    [59.6 * MIN, "1 h"],
    [3 * HOUR + 59 * MIN, "3 h 59 min"],
    [23 * HOUR + 59.7 * MIN, "1 T"],
    [26.4 * HOUR, "1 T 2 h"],
    [-2 * HOUR, "2 h"],
  ])("%d ms → %s", (span, text) => {
    expect(durationText(span)).toBe(text);
  });

  it("reads as countdown and age", () => {
    expect(countdownText(now - 2 * HOUR, now)).toBe("seit 2 h überfällig");
    expect(countdownText(now + 3 * HOUR + 59 * MIN, now)).toBe("in 3 h 59 min");
    expect(ageText(now - 50 * HOUR, now)).toBe("seit 2 T 2 h");
  });
});

describe("laterTimestamp", () => {
  it.each([
    ["a later instant wins", "2026-12-15T09:00:00Z", "2026-12-15T09:00:01Z", "2026-12-15T09:00:01Z"],
    ["an earlier instant with a larger text loses", "2026-12-15T09:00:00Z", "2026-12-15T10:00:00+02:00", "2026-12-15T09:00:00Z"],
    ["a later instant with a smaller text wins", "2026-12-15T10:00:00+02:00", "2026-12-15T09:00:00Z", "2026-12-15T09:00:00Z"],
    ["an unparsable candidate never moves it", "2026-12-15T09:00:00Z", "gestern", "2026-12-15T09:00:00Z"],
    ["the first readable timestamp starts it", null, "2026-12-15T09:00:00.5Z", "2026-12-15T09:00:00.5Z"],
  ])("%s", (_case, current, candidate, result) => {
    expect(laterTimestamp(current, candidate)).toBe(result);
  });
});
