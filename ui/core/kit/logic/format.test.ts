import { describe, expect, it } from "vitest";
import { fmtDate, fmtMoney, shortId } from "./format.js";

describe("fmtDate", () => {
  it.each([
    ["2027-12-31T14:05:00", "31.12.27, 14:05"],
    ["2027-01-02T03:04:00", "02.01.27, 03:04"],
    ["", "—"],
    [null, "—"],
    ["gestern", "gestern"],
  ])("%j → %j", (input, output) => {
    expect(fmtDate(input)).toBe(output);
  });
});

describe("fmtMoney", () => {
  it.each([
    [12.5, undefined, "12,50\u00a0€"],
    ["1234.5", "EUR", "1.234,50\u00a0€"],
    [3, "USD", "3,00\u00a0$"],
    [3, "NOTACURRENCY", "3.00 NOTACURRENCY"],
    [Number.NaN, undefined, "—"],
    [null, undefined, "—"],
    [12.5, null, "12,50"],
    [1234.5, "  ", "1.234,50"],
  ])("%j %j → %j", (value, currency, output) => {
    expect(fmtMoney(value, currency)).toBe(output);
  });
});

describe("shortId", () => {
  it.each([
    ["0f3c9a1e-77aa-4bb0-9c1e-2a9b7f1d0e11", "0f3c9a1e"],
    ["abc", "abc"],
    [12345678901, "12345678"],
    ["", "—"],
    [null, "—"],
  ])("%j → %j", (id, output) => {
    expect(shortId(id)).toBe(output);
  });
});
