// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeAllModals } from "../kit/index.js";
import type { NavigateOptions } from "../shell/view-contract.js";
import { openWarehouseSwitcher, switchWarehouseAndOpen, type WarehouseSwitchDeps } from "./warehouse-switcher.js";
import type { Warehouse } from "./warehouse-record.js";

const HH = { id: "hh", shipper_name: "Hauptlager Hamburg" };
// The shipper differs from the warehouse's name: rows name it as the top bar and the sidebar do.
const LE = { id: "le", name: "Außenlager Leipzig", shipper_name: "Quarlon Demo GmbH" };

function setup({ list = [HH, LE] as Warehouse[], leave = true, transition = false } = {}) {
  const log: string[] = [];
  const lists: Array<Warehouse[] | Error> = [list];
  const deps: WarehouseSwitchDeps = {
    session: { warehouse: HH },
    shell: {
      route: "inbound",
      navigate: (route: string, flags?: NavigateOptions) => (log.push(`navigate:${route}:${JSON.stringify(flags)}`), true),
      requestViewLeave: (reason, target) => (log.push(`leave:${reason}:${target}`), leave),
      renderWarehouseBadge: () => void log.push("badge"),
    },
    transitionActive: () => transition,
    loadWarehouses: vi.fn(async () => {
      const next = lists.length > 1 ? lists.shift()! : lists[0];
      if (next instanceof Error) throw next;
      return next;
    }),
    resetWarehouseCache: () => void log.push("reset-cache"),
    savedWarehouseId: () => "",
    saveWarehouseId: (id) => void log.push(`save:${id}`),
  };
  return { deps, log, nextLists: (...next: Array<Warehouse[] | Error>) => lists.splice(0, lists.length, ...next) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const dialog = () => document.querySelector<HTMLElement>(".modal");
const rows = () => [...document.querySelectorAll<HTMLElement>(".modal .choice-row")];
const toastTexts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);

beforeEach(() => document.body.replaceChildren());
afterEach(() => closeAllModals());

describe("warehouse switcher", () => {
  it('lists the warehouses; the current one is marked "aktiv" and cannot be chosen', async () => {
    const { deps } = setup();
    await openWarehouseSwitcher(deps);
    expect(dialog()?.querySelector(".modal-title")?.textContent).toBe("Lager wechseln");
    expect(rows().map((row) => [row.tagName, row.textContent])).toEqual([
      ["DIV", "Hauptlager Hamburgaktiv"],
      ["BUTTON", "Außenlager Leipzigwechseln"],
    ]);
  });

  it("choosing another warehouse asks the view, saves it and mounts the current route again without a second question", async () => {
    const { deps, log } = setup();
    await openWarehouseSwitcher(deps);
    rows()[1].click();
    await settle();
    expect(deps.session.warehouse).toBe(LE);
    expect(log).toEqual(["leave:warehouse-change:inbound", "save:le", "badge", 'navigate:inbound:{"skipLeaveGuard":true}']);
    expect(dialog()).toBeNull();
  });

  it("a view that refuses keeps everything as it was", async () => {
    const { deps, log } = setup({ leave: false });
    await openWarehouseSwitcher(deps);
    rows()[1].click();
    await settle();
    expect(deps.session.warehouse).toBe(HH);
    expect(log).toEqual(["leave:warehouse-change:inbound"]);
  });

  it("refresh drops the cache and loads again; a failure says so and the button works again", async () => {
    const { deps, log, nextLists } = setup();
    await openWarehouseSwitcher(deps);
    nextLists(new Error("offline"), [HH, LE, { id: "ki", city: "Kiel" }]);
    const refresh = dialog()!.querySelector<HTMLButtonElement>(".switcher-toolbar button")!;
    expect(refresh.title).toBe("Auswahl neu laden");
    refresh.click();
    expect(dialog()!.textContent).toContain("Lager laden …");
    await settle();
    expect(dialog()!.textContent).toContain("Lagerliste konnte nicht geladen werden.");
    expect(toastTexts()).toEqual(["Lagerlisteoffline"]);
    expect(refresh.disabled).toBe(false);
    refresh.click();
    await settle();
    expect(rows().map((row) => row.textContent)).toEqual(["Hauptlager Hamburgaktiv", "Außenlager Leipzigwechseln", "Kielwechseln"]);
    expect(log.filter((entry) => entry === "reset-cache")).toHaveLength(2);
  });

  it('an empty list says "Kein Lager konfiguriert."', async () => {
    const { deps } = setup({ list: [] });
    await openWarehouseSwitcher(deps);
    expect(dialog()!.textContent).toContain("Kein Lager konfiguriert.");
  });

  it('a failed first load shows the error toast "Lagerliste" and no dialog', async () => {
    const { deps, nextLists } = setup();
    nextLists(new Error("offline"));
    await openWarehouseSwitcher(deps);
    expect(dialog()).toBeNull();
    expect(toastTexts()).toEqual(["Lagerlisteoffline"]);
  });

  it("does not open while a session transition runs", async () => {
    const { deps } = setup({ transition: true });
    await openWarehouseSwitcher(deps);
    expect(dialog()).toBeNull();
    expect(deps.loadWarehouses).not.toHaveBeenCalled();
  });
});

describe("switchWarehouseAndOpen", () => {
  it("moves the station and opens the route with the parameters given", async () => {
    const { deps, log } = setup();
    await expect(switchWarehouseAndOpen(deps, "le", "pack", { orderId: "order-7" })).resolves.toBe(true);
    expect(deps.session.warehouse).toBe(LE);
    expect(log).toEqual(["leave:warehouse-change:pack", "save:le", "badge", 'navigate:pack:{"skipLeaveGuard":true,"params":{"orderId":"order-7"}}']);
  });

  it("opens the route without parameters when none are given", async () => {
    const { deps, log } = setup();
    await switchWarehouseAndOpen(deps, "le", "inbound");
    expect(log.at(-1)).toBe('navigate:inbound:{"skipLeaveGuard":true}');
  });

  it.each([
    ["an unknown warehouse", "gone", false, ["LagerwechselZiel-Lager nicht gefunden."]],
    ["a running transition", "le", true, []],
    ["no warehouse id", "", false, []],
  ])("refuses %s", async (_case, warehouseId, transition, toasts) => {
    const { deps, log } = setup({ transition });
    await expect(switchWarehouseAndOpen(deps, warehouseId, "pack", { orderId: "order-7" })).resolves.toBe(false);
    expect(log).toEqual([]);
    expect(deps.session.warehouse).toBe(HH);
    expect(toastTexts()).toEqual(toasts);
  });

  it("a refused leave opens nothing", async () => {
    const { deps, log } = setup({ leave: false });
    await expect(switchWarehouseAndOpen(deps, "le", "pack", { orderId: "order-7" })).resolves.toBe(false);
    expect(log).toEqual(["leave:warehouse-change:pack"]);
  });
});
