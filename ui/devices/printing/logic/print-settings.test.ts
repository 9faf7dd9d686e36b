import { describe, expect, it } from "vitest";
import { buildPdfPrintSettings } from "./print-settings.js";

describe("buildPdfPrintSettings", () => {
  it.each([
    ["defaults without profile or overrides", null, undefined, { size: "4x6", scaling: "fit", orientation: "auto", cropWhitespace: false }],
    ["the profile gives the size", { size: "a4" }, {}, { size: "a4", scaling: "fit", orientation: "auto", cropWhitespace: false }],
    [
      "an override size wins over the profile",
      { size: "a4" },
      { size: "100x70" },
      { size: "100x70", scaling: "fit", orientation: "auto", cropWhitespace: false },
    ],
    [
      "an unknown override size falls back to the profile",
      { size: "100x70" },
      { size: "A4" },
      { size: "100x70", scaling: "fit", orientation: "auto", cropWhitespace: false },
    ],
    ["an unknown profile size gives 4x6", { size: "a5" }, {}, { size: "4x6", scaling: "fit", orientation: "auto", cropWhitespace: false }],
    [
      "overrides set scaling, orientation and cropping",
      {},
      { scaling: "fill", orientation: "270", cropWhitespace: true },
      { size: "4x6", scaling: "fill", orientation: "270", cropWhitespace: true },
    ],
    [
      "unknown values take the defaults",
      {},
      { scaling: "stretch", orientation: 90, cropWhitespace: "yes" },
      { size: "4x6", scaling: "fit", orientation: "auto", cropWhitespace: false },
    ],
  ])("%s", (_case, profile, overrides, expected) => {
    expect(buildPdfPrintSettings(profile, overrides as never)).toEqual(expected);
  });

  it("takes only the size from the profile, never its other fields", () => {
    const profile = { size: "100x70", scaling: "fill", orientation: "90", cropWhitespace: true };
    expect(buildPdfPrintSettings(profile)).toEqual({ size: "100x70", scaling: "fit", orientation: "auto", cropWhitespace: false });
  });
});
