import { describe, expect, it } from "vitest";
import { PRINT_SIZES } from "./print-profiles.js";
import { choosePrintRoute, routeForProfile, sizeForFormat, sizesForFormat } from "./print-routing.js";

describe("routeForProfile", () => {
  it.each([
    // inside host, printer, format, ZPL present, PDF present → route
    [false, "P", "zpl", true, true, "browser"],
    [true, "", "zpl", true, true, "browser"],
    [true, "", "pdf", false, true, "browser"],
    [true, "P", "zpl", true, true, "raw"],
    [true, "P", "zpl", true, false, "raw"],
    [true, "P", "pdf", true, true, "file"],
    [true, "P", "zpl", false, true, "file"],
    [true, "P", "pdf", true, false, "raw"],
    [true, "P", "pdf", false, false, "browser"],
    [true, "P", "zpl", false, false, "browser"],
  ] as const)("inside %s, printer %j, %s, zpl %s, pdf %s → %s", (inside, printer, format, hasZpl, hasPdf, route) => {
    expect(routeForProfile(inside, { printer, format }, hasZpl, hasPdf)).toBe(route);
  });
});

describe("choosePrintRoute", () => {
  it.each([
    [true, "Zebra", "zpl2", "raw"],
    [true, "Zebra", "pdf", "file"],
    [true, "Zebra", "image", "file"],
    [true, "Zebra", "ZPL2", "file"],
    [true, "", "zpl2", "browser"],
    [false, "Zebra", "zpl2", "browser"],
  ] as const)("inside %s, printer %j, carrier format %s → %s", (inside, printer, format, route) => {
    expect(choosePrintRoute(inside, printer, format)).toBe(route);
  });
});

describe("sizes per format", () => {
  it("leaves A4 out for a label printer", () => {
    expect(sizesForFormat("zpl", PRINT_SIZES).map((size) => size.id)).toEqual(["4x6", "100x70"]);
    expect(sizesForFormat("pdf", PRINT_SIZES).map((size) => size.id)).toEqual(["4x6", "100x70", "a4"]);
  });

  it.each([
    ["zpl", "a4", "4x6"],
    ["zpl", "100x70", "100x70"],
    ["pdf", "a4", "a4"],
    ["pdf", "a5", "4x6"],
  ])("%s keeps or corrects size %s to %s", (format, size, expected) => {
    expect(sizeForFormat(format, size, PRINT_SIZES)).toBe(expected);
  });

  it("keeps the size when no size fits at all", () => {
    expect(sizeForFormat("zpl", "a4", [{ id: "a4", title: "A4" }])).toBe("a4");
  });
});
