import { describe, expect, it } from "vitest";
import { ApiError, isUnknownRoute } from "./error.js";

describe("isUnknownRoute", () => {
  it.each([
    [404, "Not Found", true],
    [405, "HTTP 405", true],
    [500, "Error while fetching order", true],
    [500, "Datenbankfehler", false],
    [400, 'invalid input syntax for type uuid: "holds"', true],
    [400, "Invalid UUID", true],
    [400, "Ungültige ID", true],
    [400, "ungültige uuid übergeben", true],
    [400, "Ungültige Menge", false],
    [400, "Ungültige Identifikationsnummer für Lagerplatz", false],
    [400, "Ungültige IDs in der Liste: 3", false],
    [500, "Kein Treffer, invalid uuidv7 generator", false],
    [422, "invalid uuid", false],
    [409, "Not Found", false],
    [0, "Netzwerkfehler: while fetching", false],
  ])("status %i with %j → %s", (status, message, expected) => {
    expect(isUnknownRoute(new ApiError(message, status))).toBe(expected);
  });

  it("is false for values that are not errors", () => {
    expect(isUnknownRoute(undefined)).toBe(false);
    expect(isUnknownRoute("404")).toBe(false);
  });
});
