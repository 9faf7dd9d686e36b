import { afterAll, beforeAll, describe, expect, test, vi } from "vitest";
import { isFlag, numberOf, parseDateValue, parseUtcDate } from "./order-values.js";

describe("isFlag", () => {
  test.each([
    [true, true],
    [1, true],
    ["1", true],
    [" TRUE ", true],
    [false, false],
    [0, false],
    ["yes", false],
    [2, false],
    [null, false],
  ])("%j → %s", (value, expected) => {
    expect(isFlag(value)).toBe(expected);
  });
});

test("numberOf reads numbers and numeric text only", () => {
  expect(numberOf(" 2 ")).toBe(2);
  expect(numberOf(1.5)).toBe(1.5);
  expect(numberOf("")).toBeNaN();
  expect(numberOf(true)).toBeNaN();
  expect(numberOf(null)).toBeNaN();
});

describe("dates", () => {
  beforeAll(() => vi.stubEnv("TZ", "Europe/Berlin"));
  afterAll(() => vi.unstubAllEnvs());

  test.each([
    ["an ISO time with zone", "2024-05-10T14:00:00Z", "2024-05-10T14:00:00.000Z"],
    ["a WP-Lister local time", "2024-05-10 14:00:00", "2024-05-10T12:00:00.000Z"],
    ["an ISO time without zone is local", "2024-05-10T14:00:00", "2024-05-10T12:00:00.000Z"],
    ["a compact zone offset", "2024-05-10T14:00:00+0100", "2024-05-10T13:00:00.000Z"],
    ["a date object", new Date("2024-05-10T14:00:00Z"), "2024-05-10T14:00:00.000Z"],
    ["blank text", "  ", null],
    ["text that is no date", "bald", null],
    ["a number", 1_715_349_600_000, null],
    ["an invalid date object", new Date(Number.NaN), null],
  ])("parseDateValue: %s", (_, value, expected) => {
    expect(parseDateValue(value)?.toISOString() ?? null).toBe(expected);
  });

  test.each([
    ["a WP-Lister UTC time", "2024-05-11 14:00:00", "2024-05-11T14:00:00.000Z"],
    ["a time already in UTC", "2024-05-11T14:00:00Z", "2024-05-11T14:00:00.000Z"],
    ["a time with offset", "2024-05-11 14:00:00+02:00", "2024-05-11T12:00:00.000Z"],
    ["a compact offset", "2024-05-11 14:00:00-0130", "2024-05-11T15:30:00.000Z"],
    ["a bare date", "2024-05-11", "2024-05-11T00:00:00.000Z"],
    ["text that is no date", "bald", null],
  ])("parseUtcDate: %s", (_, value, expected) => {
    expect(parseUtcDate(value)?.toISOString() ?? null).toBe(expected);
  });
});
