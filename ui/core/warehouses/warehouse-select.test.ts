// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { warehouseSelect, type WarehouseSelectDeps, type WarehouseSelectOptions } from "./warehouse-select.js";
import type { Warehouse } from "./warehouse-record.js";
import { session } from "../session/session-state.js";
import { getSavedWarehouseId } from "./saved-warehouse.js";

const LIST: Warehouse[] = [
  { id: "hh", shipper_name: "Hauptlager Hamburg" },
  { id: "le", shipper_name: "Außenlager Leipzig" },
];

function setup(options: WarehouseSelectOptions, { list = LIST, saved = "le", failure }: { list?: Warehouse[]; saved?: string; failure?: Error } = {}) {
  const saveCalls: Warehouse[] = [];
  const deps: WarehouseSelectDeps = {
    load: () => (failure ? Promise.reject(failure) : Promise.resolve(list)),
    savedWarehouseId: () => saved,
    setStationWarehouse: (warehouse) => void saveCalls.push(warehouse),
  };
  const reported: string[] = [];
  const select = warehouseSelect({ ...options, onChange: (id) => void reported.push(id) }, deps);
  document.body.appendChild(select);
  const texts = () => [...select.options].map((option) => option.text);
  const choose = (value: string) => {
    select.value = value;
    select.dispatchEvent(new Event("change"));
  };
  return { select, reported, texts, choose, saves: () => saveCalls };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => document.body.replaceChildren());
afterEach(() => vi.restoreAllMocks());

describe("warehouseSelect", () => {
  it('reads "" while loading, then starts on the saved warehouse and reports it once', async () => {
    const { select, reported, texts } = setup({});
    expect(select.disabled).toBe(true);
    expect(select.value).toBe("");
    expect(texts()).toEqual(["Lager laden …"]);
    await settle();
    expect(texts()).toEqual(["Hauptlager Hamburg", "Außenlager Leipzig"]);
    expect(select.disabled).toBe(false);
    expect(select.value).toBe("le");
    expect(reported).toEqual(["le"]);
  });

  it("with an empty entry starts on it even with a saved warehouse; a choice there saves nothing", async () => {
    const { select, reported, texts, choose, saves } = setup({ includeEmpty: true });
    await settle();
    expect(texts()).toEqual(["— Lager wählen —", "Hauptlager Hamburg", "Außenlager Leipzig"]);
    expect(select.value).toBe("");
    expect(reported).toEqual([""]);
    choose("hh");
    expect(reported).toEqual(["", "hh"]);
    expect(saves()).toEqual([]);
  });

  it("persist makes every warehouse the user chooses the station warehouse, record and all, but not the initial value", async () => {
    const { choose, saves } = setup({ persist: true, includeEmpty: true });
    await settle();
    expect(saves()).toEqual([]);
    choose("hh");
    choose("");
    expect(saves()).toEqual([LIST[0]]);
  });

  it("by default, persist sets the session's warehouse and saves it on this device", async () => {
    const select = warehouseSelect({ persist: true }, { load: async () => LIST, savedWarehouseId: () => "le" });
    await settle();
    select.value = "hh";
    select.dispatchEvent(new Event("change"));
    expect(session.warehouse).toEqual(LIST[0]);
    expect(getSavedWarehouseId()).toBe("hh");
  });

  it.each([
    ["a default id wins over the saved one", { defaultId: "hh" }, "hh"],
    ["an unknown default falls back to the first", { defaultId: "gone" }, "hh"],
    ["an unknown default with empty entry falls back to it", { defaultId: "gone", includeEmpty: true, emptyLabel: "— alle —" }, ""],
  ])("%s", async (_case, options, expected) => {
    const { select, reported } = setup(options, { saved: "le" });
    await settle();
    expect(select.value).toBe(expected);
    expect(reported).toEqual([expected]);
  });

  it('without warehouses and without empty entry offers "Kein Lager konfiguriert"', async () => {
    const { select, texts, reported } = setup({}, { list: [] });
    await settle();
    expect(texts()).toEqual(["Kein Lager konfiguriert"]);
    expect(select.value).toBe("");
    expect(reported).toEqual([""]);
  });

  it('a failed load says so, shows the error toast "Lager" and reports ""', async () => {
    const { texts, reported } = setup({}, { failure: new Error("Netzwerkfehler: offline") });
    await settle();
    expect(texts()).toEqual(["Lager konnten nicht geladen werden"]);
    expect(reported).toEqual([""]);
    const toast = document.querySelector(".toast-error");
    expect(toast?.querySelector(".toast-title")?.textContent).toBe("Lager");
    expect(toast?.querySelector(".toast-message")?.textContent).toBe("Netzwerkfehler: offline");
  });

  it("a failing change handler does not break the control", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const select = warehouseSelect(
      {
        onChange: () => {
          throw new Error("view bug");
        },
      },
      { load: async () => LIST, savedWarehouseId: () => "", setStationWarehouse: () => {} },
    );
    await settle();
    expect(select.disabled).toBe(false);
    expect(select.value).toBe("hh");
  });
});
