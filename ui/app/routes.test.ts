// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { hasIcon } from "../core/kit/icons.js";
import { buildRegistry } from "../core/shell/registry.js";
import type { View } from "../core/shell/view-contract.js";
import { ARCHIVE_HEADING } from "../stations/packing/logic/order-opening.js";
import { printerView } from "../stations/settings/printer-view.js";
import { scaleView } from "../stations/settings/scale-view.js";
import { DEFAULT_ROUTE, ROUTES } from "./routes.js";
import { gatherViews, VIEWS } from "./views.js";

const view = (): View => ({ mount: () => {} });

describe("the route table", () => {
  it("names every route once, with an icon of the kit", () => {
    const ids = ROUTES.map((route) => route.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ROUTES.filter((route) => !hasIcon(route.icon)).map((route) => route.id)).toEqual([]);
    expect(ids).toContain(DEFAULT_ROUTE);
  });

  it("heads the packing route after the shipping archive when it opens an order read-only", () => {
    const pack = ROUTES.find((route) => route.id === "pack")!;
    expect(pack.heading?.({ orderId: "o-42", mode: "readonly" })).toBe(ARCHIVE_HEADING);
    expect(pack.heading?.({ orderId: "o-42" })).toBeNull();
  });

  it("places every tab after its group root, in the root's section", () => {
    for (const [index, route] of ROUTES.entries()) {
      if (route.tabOf === undefined) continue;
      const root = ROUTES.findIndex((candidate) => candidate.id === route.tabOf);
      expect(root, route.id).toBeGreaterThanOrEqual(0);
      expect(root, route.id).toBeLessThan(index);
      expect(ROUTES[root].section, route.id).toBe(route.section);
    }
  });
});

describe("the views of the areas", () => {
  it("each have a route, so the navigation shows every one of them", () => {
    const shown = buildRegistry(ROUTES, VIEWS).map((entry) => entry.id);
    expect(Object.keys(VIEWS).filter((route) => !shown.includes(route))).toEqual([]);
  });

  it("include the settings area's printer and scale views", () => {
    expect(VIEWS.printer).toBe(printerView);
    expect(VIEWS.scale).toBe(scaleView);
  });

  it("refuse a route that two areas claim", () => {
    expect(gatherViews({ one: { VIEWS: { count: view() } }, two: { VIEWS: { produkt: view() } } })).toHaveProperty("produkt");
    expect(() => gatherViews({ one: { VIEWS: { count: view() } }, two: { VIEWS: { count: view() } } })).toThrow(/"count"/);
  });
});
