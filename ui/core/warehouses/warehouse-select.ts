// A single-choice control over the tenant's warehouses, for a view that lets the user pick a
// warehouse for one operation (for example the target of a load-unit move). Its value is the
// chosen warehouse id, "" when nothing is chosen — also before the list has arrived.
import { errorToast, h } from "../kit/index.js";
import { session } from "../session/session-state.js";
import { getSavedWarehouseId } from "./saved-warehouse.js";
import { setGlobalWarehouse } from "./station-warehouse.js";
import { loadWarehouses } from "./warehouse-cache.js";
import { warehouseIdOf, warehouseLabel, type Warehouse } from "./warehouse-record.js";

export interface WarehouseSelectOptions {
  /** Offer an entry with the empty value first (and start on it unless `defaultId` names another). */
  includeEmpty?: boolean;
  emptyLabel?: string;
  /** Make every choice of a warehouse by the user the station warehouse (the session's, saved on this device). */
  persist?: boolean;
  defaultId?: string;
  /** Called once with the initial value when the list has arrived, then on every change by the user. */
  onChange?: (warehouseId: string) => unknown;
}

export interface WarehouseSelectDeps {
  load(): Promise<Warehouse[]>;
  savedWarehouseId(): string;
  setStationWarehouse(warehouse: Warehouse): void;
}

const DEFAULT_DEPS: WarehouseSelectDeps = {
  load: () => loadWarehouses(),
  savedWarehouseId: () => getSavedWarehouseId(),
  setStationWarehouse: (warehouse) => setGlobalWarehouse(session, warehouse),
};

const option = (value: string, text: string) => h("option", { value }, text);

/** The entry preselected once the list is there. */
export function initialWarehouseChoice(ids: readonly string[], { includeEmpty = false, defaultId }: WarehouseSelectOptions, savedId: string): string {
  const wanted = defaultId ?? (includeEmpty ? "" : savedId);
  if (ids.includes(wanted) || (includeEmpty && wanted === "")) return wanted;
  return includeEmpty ? "" : (ids[0] ?? "");
}

export function warehouseSelect(options: WarehouseSelectOptions = {}, given: Partial<WarehouseSelectDeps> = {}): HTMLSelectElement {
  const deps: WarehouseSelectDeps = { ...DEFAULT_DEPS, ...given };
  const { includeEmpty = false, emptyLabel = "— Lager wählen —", persist = false, onChange } = options;
  const select = h("select", { class: "warehouse-select", disabled: true }, option("", "Lager laden …"));

  const report = (value: string) => {
    try {
      const result = onChange?.(value);
      if (result instanceof Promise) result.catch((error: unknown) => console.error("warehouseSelect onChange failed:", error));
    } catch (error) {
      console.error("warehouseSelect onChange failed:", error);
    }
  };

  let listed: readonly Warehouse[] = [];
  select.addEventListener("change", () => {
    const chosen = listed.find((warehouse) => warehouseIdOf(warehouse) === select.value);
    if (persist && chosen) deps.setStationWarehouse(chosen);
    report(select.value);
  });

  deps.load().then(
    (warehouses) => {
      listed = warehouses;
      const ids = warehouses.map(warehouseIdOf);
      const entries = warehouses.map((warehouse, index) => option(ids[index], warehouseLabel(warehouse)));
      if (includeEmpty) entries.unshift(option("", emptyLabel));
      else if (entries.length === 0) entries.push(option("", "Kein Lager konfiguriert"));
      select.replaceChildren(...entries);
      select.value = initialWarehouseChoice(ids, options, deps.savedWarehouseId());
      select.disabled = false;
      report(select.value);
    },
    (error: unknown) => {
      select.replaceChildren(option("", "Lager konnten nicht geladen werden"));
      errorToast(error, "Lager");
      report("");
    },
  );
  return select;
}
