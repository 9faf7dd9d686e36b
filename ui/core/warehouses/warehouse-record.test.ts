import { describe, expect, it } from "vitest";
import {
  fallbackShippingWarehouseId,
  isActiveWarehouse,
  NO_SHIPPING_WAREHOUSE_MESSAGE,
  pickWarehouseForOrder,
  stationName,
  warehouseLabel,
  whOrg,
  type Warehouse,
} from "./warehouse-record.js";

describe("warehouseLabel", () => {
  it.each([
    [{ id: "w1", shipper_name: "Hauptlager", contact_person: "Leitung", city: "Hamburg" }, "Hauptlager"],
    [{ id: "w1", shipper_name: " ", contact_person: "Leitung", city: "Hamburg" }, "Leitung"],
    [{ id: "w1", city: "Leipzig" }, "Leipzig"],
    [{ id: "0c1f9a2e-7d3b-4c1a-9e00-000000000004" }, "Lager 0c1f9a2e"],
    [{ id: 42 }, "Lager 42"],
    [{}, "Lager "],
  ])("%j is labelled %s", (warehouse, label) => {
    expect(warehouseLabel(warehouse)).toBe(label);
  });
});

describe("stationName", () => {
  it.each([
    [{ id: "ki", name: "Zentrallager Kiel", shipper_name: "Nordlicht Versand" }, "Zentrallager Kiel"],
    [{ id: "ki", name: " ", shipper_name: "Nordlicht Versand" }, "Nordlicht Versand"],
    [{ id: "ki", city: "Kiel" }, "Kiel"],
  ])("%j is named %s", (warehouse, name) => {
    expect(stationName(warehouse)).toBe(name);
  });
});

describe("warehouse fields", () => {
  it.each([
    [{ organization: { id: "org-1" } }, "org-1"],
    [{ organization: "org-2", organization_id: "x" }, "org-2"],
    [{ organization_id: "org-3" }, "org-3"],
    [{ organization: {}, organization_id: "org-4" }, "org-4"],
    [{}, ""],
  ])("whOrg(%j) is %s", (warehouse, org) => {
    expect(whOrg(warehouse)).toBe(org);
  });

  it.each([
    [{}, true],
    [{ is_active: true, isActive: true }, true],
    [{ is_active: false }, false],
    [{ isActive: false }, false],
    [{ is_active: 0 }, true],
  ])("isActiveWarehouse(%j) is %s", (warehouse, active) => {
    expect(isActiveWarehouse(warehouse)).toBe(active);
  });
});

describe("pickWarehouseForOrder", () => {
  const hh = { id: "hh", organization_id: "org-a" };
  const le = { id: "le", organization_id: "org-a" };
  const ki = { id: "ki", organization_id: "org-b" };
  const all: Warehouse[] = [hh, le, ki];

  it.each([
    ["an empty list", [], "org-a", "hh", ""],
    ["the organisation's only warehouse, over the saved one", all, "org-b", "hh", "ki"],
    ["the organisation's first when the saved one belongs elsewhere", all, "org-a", "ki", "hh"],
    ["the saved one among the organisation's", all, "org-a", "le", "le"],
    ["the saved one of all when the organisation has none", all, "org-x", "ki", "ki"],
    ["the first of all without organisation or saved one", all, null, "", "hh"],
    ["the first of all when the saved id is unknown", all, undefined, "gone", "hh"],
  ])("picks %s", (_case, list, org, saved, expected) => {
    expect(pickWarehouseForOrder(list, org, saved)).toBe(expected);
  });
});

describe("fallbackShippingWarehouseId", () => {
  it("takes the first active warehouse, else the first", () => {
    expect(fallbackShippingWarehouseId([{ id: "off", is_active: false }, { id: "on" }])).toBe("on");
    expect(
      fallbackShippingWarehouseId([
        { id: "off", isActive: false },
        { id: "off2", is_active: false },
      ]),
    ).toBe("off");
  });

  it("never ships without a warehouse", () => {
    expect(() => fallbackShippingWarehouseId([])).toThrow(NO_SHIPPING_WAREHOUSE_MESSAGE);
  });
});
