// Moving the station to another warehouse: the switcher dialog, and the move a view starts to open
// a record that belongs to another warehouse. Neither reloads the application: the view is simply
// mounted again for the new warehouse, after the mounted view's leave guard agreed.
import { clear, empty, errorToast, h, loading, openModal } from "../kit/index.js";
import { choiceList, choiceRow } from "../session/choice-rows.js";
import type { ShellPort } from "../session/shell-port.js";
import type { RouteParams } from "../shell/route-info.js";
import { setGlobalWarehouse, type WarehouseHolder } from "./station-warehouse.js";
import { stationName, warehouseIdOf, type Warehouse } from "./warehouse-record.js";

export interface WarehouseSwitchDeps {
  session: WarehouseHolder;
  shell: Pick<ShellPort, "route" | "navigate" | "requestViewLeave" | "renderWarehouseBadge">;
  /** True while a session transition (tenant change, logout) runs. */
  transitionActive(): boolean;
  loadWarehouses(): Promise<Warehouse[]>;
  resetWarehouseCache(): void;
  savedWarehouseId(): string;
  saveWarehouseId(id: string): void;
}

const LIST_TITLE = "Lagerliste";

/** Chooses the warehouse and mounts `route` afresh without asking the guard a second time. */
async function moveStation(deps: WarehouseSwitchDeps, warehouse: Warehouse, route: string, params?: RouteParams): Promise<boolean> {
  setGlobalWarehouse(deps.session, warehouse, deps.saveWarehouseId);
  deps.shell.renderWarehouseBadge();
  return deps.shell.navigate(route, { skipLeaveGuard: true, ...(params ? { params } : {}) });
}

/** Opens the dialog "Lager wechseln"; refused while a session transition runs. */
export async function openWarehouseSwitcher(deps: WarehouseSwitchDeps): Promise<void> {
  if (deps.transitionActive()) return;
  let warehouses: Warehouse[];
  try {
    warehouses = await deps.loadWarehouses();
  } catch (error) {
    errorToast(error, LIST_TITLE);
    return;
  }

  let choosing = false;
  const list = h("div", { class: "switcher-list" });
  const refresh = h("button", { type: "button", class: "ghost", title: "Auswahl neu laden", onClick: () => void reload() }, "↻ Aktualisieren");
  const dialog = openModal({
    title: "Lager wechseln",
    body: [h("div", { class: "switcher-toolbar" }, refresh), list],
    actions: [{ label: "Schließen" }],
  });

  function render(items: readonly Warehouse[]): void {
    clear(list);
    if (items.length === 0) {
      list.appendChild(empty("Kein Lager konfiguriert."));
      return;
    }
    const currentId = warehouseIdOf(deps.session.warehouse) || deps.savedWarehouseId();
    const rows = items.map((warehouse) =>
      warehouseIdOf(warehouse) === currentId
        ? choiceRow({ label: stationName(warehouse), badge: "aktiv" })
        : choiceRow({ label: stationName(warehouse), badge: "wechseln", onChoose: () => void choose(warehouse) }),
    );
    list.appendChild(choiceList(...rows));
  }

  async function reload(): Promise<void> {
    refresh.disabled = true;
    clear(list).appendChild(loading("Lager laden …"));
    deps.resetWarehouseCache();
    try {
      render(await deps.loadWarehouses());
    } catch (error) {
      clear(list).appendChild(h("div", { class: "switcher-error" }, "Lagerliste konnte nicht geladen werden."));
      errorToast(error, LIST_TITLE);
    } finally {
      refresh.disabled = false;
    }
  }

  async function choose(warehouse: Warehouse): Promise<void> {
    if (choosing || deps.transitionActive()) return;
    choosing = true;
    try {
      const route = deps.shell.route;
      if (!(await deps.shell.requestViewLeave("warehouse-change", route))) return;
      dialog.close();
      await moveStation(deps, warehouse, route);
    } finally {
      choosing = false;
    }
  }

  render(warehouses);
}

/** Moves the station to `warehouseId` and opens `route` there with `params`; returns whether the view was opened. */
export async function switchWarehouseAndOpen(deps: WarehouseSwitchDeps, warehouseId: string, route: string, params?: RouteParams): Promise<boolean> {
  if (deps.transitionActive() || !warehouseId) return false;
  let warehouses: Warehouse[];
  try {
    warehouses = await deps.loadWarehouses();
  } catch (error) {
    errorToast(error, LIST_TITLE);
    return false;
  }
  const target = warehouses.find((warehouse) => warehouseIdOf(warehouse) === warehouseId);
  if (!target) {
    errorToast("Ziel-Lager nicht gefunden.", "Lagerwechsel");
    return false;
  }
  if (!(await deps.shell.requestViewLeave("warehouse-change", route))) return false;
  return moveStation(deps, target, route, params);
}
