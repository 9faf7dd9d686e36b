import { describe, expect, it } from "vitest";
import {
  countOpenIssues,
  fallbackRoute,
  navCountValue,
  readSidebarCollapsed,
  routeFromFragment,
  sidebarRouteFor,
  tabGroupFor,
  writeSidebarCollapsed,
} from "./nav-logic.js";
import { TEST_ROUTES as ROUTES } from "./routes.fixture.js";

const ids = (entries: { id: string }[]) => entries.map((entry) => entry.id);

describe("tabGroupFor", () => {
  it.each([
    ["transfer", ["transfer", "transfer-manual", "transfer-refill"]],
    ["transfer-refill", ["transfer", "transfer-manual", "transfer-refill"]],
    ["loadunits-list", ["loadunits", "loadunits-list"]],
    ["count", []],
    ["gibt-es-nicht", []],
  ])("%s → %j", (route, group) => {
    expect(ids(tabGroupFor(ROUTES, route))).toEqual(group);
  });

  it("keeps registry order, not the order the members are listed in", () => {
    const shuffled = [ROUTES[9], ROUTES[7], ROUTES[8]];
    expect(ids(tabGroupFor(shuffled, "transfer"))).toEqual(["transfer-refill", "transfer", "transfer-manual"]);
  });
});

describe("routes", () => {
  it.each([
    ["transfer-manual", "transfer"],
    ["loadunits-list", "loadunits"],
    ["orders", "orders"],
    ["gibt-es-nicht", "gibt-es-nicht"],
  ])("the sidebar item for %s is %s", (route, item) => {
    expect(sidebarRouteFor(ROUTES, route)).toBe(item);
  });

  it.each([
    [ROUTES, "orders"],
    [ROUTES.filter((route) => route.id !== "orders"), "pack"],
    [[], null],
  ])("falls back to %#", (routes, expected) => {
    expect(fallbackRoute(routes, "orders")).toBe(expected);
  });

  it.each([
    ["", null],
    ["#", null],
    ["#transfer-refill", "transfer-refill"],
    ["#returns%2Dcases", "returns-cases"],
    ["#%E0%A4%A", null],
  ])("the fragment %j names %j", (hash, route) => {
    expect(routeFromFragment(hash)).toBe(route);
  });
});

describe("counters", () => {
  it.each([
    [1, 1],
    [3.7, 3],
    [0.9, null],
    [0, null],
    [-1, null],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    ["4", null],
    [null, null],
  ])("%s → %s", (count, shown) => {
    expect(navCountValue(count)).toBe(shown);
  });

  it.each([
    ["open, in progress and waiting cards", { data: { columns: { OFFEN: [1, 2], IN_BEARBEITUNG: [3], WARTEN: [4], ERLEDIGT: [5, 6], ABGEBROCHEN: [7] } } }, 4],
    ["only closed cards", { data: { columns: { ERLEDIGT: [1], ABGEBROCHEN: [2] } } }, 0],
    ["a column that is no list", { data: { columns: { OFFEN: "3", WARTEN: [1] } } }, 1],
    ["columns as a list", { data: { columns: [[1, 2]] } }, 0],
    ["no data", { success: true }, 0],
    ["nothing", null, 0],
  ])("counts %s", (_case, answer, open) => {
    expect(countOpenIssues(answer)).toBe(open);
  });
});

describe("sidebar state in the DeviceStore", () => {
  it("reads only '1' as collapsed and a failing read as expanded", () => {
    expect(readSidebarCollapsed({ get: () => "1" })).toBe(true);
    expect(readSidebarCollapsed({ get: () => "true" })).toBe(false);
    expect(
      readSidebarCollapsed({
        get: () => {
          throw new Error("unavailable");
        },
      }),
    ).toBe(false);
  });

  it("writes '1' or '0' under its key and ignores a failing write", () => {
    const written: [string, string][] = [];
    writeSidebarCollapsed({ set: (key, value) => written.push([key, value]) }, true);
    writeSidebarCollapsed({ set: (key, value) => written.push([key, value]) }, false);
    expect(written).toEqual([
      ["wms-sidebar-collapsed", "1"],
      ["wms-sidebar-collapsed", "0"],
    ]);
    expect(() =>
      writeSidebarCollapsed(
        {
          set: () => {
            throw new Error("full");
          },
        },
        true,
      ),
    ).not.toThrow();
  });
});
