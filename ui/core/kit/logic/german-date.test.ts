import { describe, expect, it } from "vitest";
import { DATE_FORMAT_ERROR, formatGermanDate, isRealDate, monthGrid, parseGermanDate } from "./german-date.js";

describe("parseGermanDate", () => {
  it.each([
    ["1.2.27", "2027-02-01"],
    ["31.12.2027", "2027-12-31"],
    ["  31.12.2027  ", "2027-12-31"],
    ["31-12-2027", "2027-12-31"],
    ["31/12/27", "2027-12-31"],
    ["31 12 2027", "2027-12-31"],
    ["31122027", "2027-12-31"],
    ["311227", "2027-12-31"],
    ["2027-2-1", "2027-02-01"],
    ["2027-12-31", "2027-12-31"],
    ["29.02.2028", "2028-02-29"],
    ["01.01.1900", "1900-01-01"],
    ["31.12.2199", "2199-12-31"],
    ["", ""],
    ["   ", ""],
  ])("%j → %j", (input, iso) => {
    expect(parseGermanDate(input)).toEqual({ ok: true, iso });
  });

  it.each([
    ["29.02.2027", "Den 29.02.2027 gibt es nicht."],
    ["31.4.27", "Den 31.04.2027 gibt es nicht."],
    ["32.01.2027", "Den 32.01.2027 gibt es nicht."],
    ["1.13.2027", "Den 01.13.2027 gibt es nicht."],
    ["0.1.2027", "Den 00.01.2027 gibt es nicht."],
    ["31.12.1899", "Den 31.12.1899 gibt es nicht."],
    ["01.01.2200", "Den 01.01.2200 gibt es nicht."],
    ["2027-02-30", "Den 30.02.2027 gibt es nicht."],
    ["1.2", DATE_FORMAT_ERROR],
    ["1.2.202", DATE_FORMAT_ERROR],
    ["12345", DATE_FORMAT_ERROR],
    ["2027/12/31", DATE_FORMAT_ERROR],
    ["morgen", DATE_FORMAT_ERROR],
    ["31.12.2027x", DATE_FORMAT_ERROR],
  ])("%j → %j", (input, error) => {
    expect(parseGermanDate(input)).toEqual({ ok: false, error });
  });
});

describe("isRealDate", () => {
  it.each([
    [2024, 2, 29, true],
    [2100, 2, 29, false],
    [2000, 2, 29, true],
    [2027, 6, 31, false],
    [2027, 1.5, 1, false],
  ])("%i-%s-%i → %s", (year, month, day, expected) => {
    expect(isRealDate(year, month, day)).toBe(expected);
  });
});

describe("formatGermanDate", () => {
  it.each([
    ["2027-12-31", "31.12.2027"],
    ["2027-12-31T10:00:00Z", "31.12.2027"],
    ["31.12.2027", "31.12.2027"],
    ["kein Datum", "kein Datum"],
    ["", ""],
  ])("%j → %j", (input, output) => {
    expect(formatGermanDate(input)).toBe(output);
  });
});

describe("monthGrid", () => {
  it("covers February 2027 in four Monday-first weeks", () => {
    const weeks = monthGrid(2027, 2);
    expect(weeks).toHaveLength(4);
    expect(weeks[0][0]).toEqual({ iso: "2027-02-01", day: 1, inMonth: true });
    expect(weeks[3][6]).toEqual({ iso: "2027-02-28", day: 28, inMonth: true });
  });

  it("pads with days of the neighbouring months", () => {
    const weeks = monthGrid(2027, 12);
    expect(weeks.every((week) => week.length === 7)).toBe(true);
    expect(weeks[0][0]).toEqual({ iso: "2027-11-29", day: 29, inMonth: false });
    expect(weeks.at(-1)!.at(-1)).toEqual({ iso: "2028-01-02", day: 2, inMonth: false });
    expect(weeks.flat().filter((day) => day.inMonth)).toHaveLength(31);
  });

  it("needs six weeks for a month starting on Sunday with 31 days", () => {
    expect(monthGrid(2028, 10)).toHaveLength(6);
  });
});
