// What the packing table knows about one variant's stock, from one positions request over all
// warehouses: its bins here, the shippable quantity here, and which other warehouses hold it.
import { isAvailableState, normalizeBinCode, type VariantPosition } from "../../../core/stock/logic/stock-records.js";
import { shippableOnHand } from "../../../core/stock/logic/shippable-stock.js";

/** Bins listed by name; beyond these a "+{n}". */
export const SHOWN_BINS = 4;

export interface WarehouseStock {
  whId: string;
  label: string;
  onHand: number;
}

export interface StockInfo {
  /** "Bin {a}  Bin {b} …" for display; "-" when the lookup failed. */
  binsText: string;
  binList: string[];
  binMore: number;
  binsAll: string[];
  /** Shippable quantity in the station warehouse; null without a warehouse or after a failed lookup. */
  onHand: number | null;
  /** Other warehouses with shippable stock, largest first. */
  elsewhere: WarehouseStock[];
  failed: boolean;
}

export const FAILED_STOCK_INFO: StockInfo = Object.freeze({ binsText: "-", binList: [], binMore: 0, binsAll: [], onHand: null, elsewhere: [], failed: true });

/** The bins holding stock here; when any holds available stock, only those. */
function binsOf(positions: readonly VariantPosition[]): string[] {
  const bins = new Map<string, { code: string; available: boolean }>();
  for (const position of positions) {
    const key = normalizeBinCode(position.binCode);
    if (key === "" || !(position.quantity > 0)) continue;
    const available = isAvailableState(position.stockStateCode) || position.state.availabilityState.toUpperCase() === "FREE";
    const bin = bins.get(key) ?? { code: position.binCode.trim(), available: false };
    bin.available ||= available;
    bins.set(key, bin);
  }
  const all = [...bins.values()];
  const shown = all.some((bin) => bin.available) ? all.filter((bin) => bin.available) : all;
  return shown.map((bin) => bin.code).sort((a, b) => a.localeCompare(b, "de"));
}

/**
 * The label of another warehouse: its name from the warehouse list (the positions' label names a
 * contact person, not the warehouse), else the positions' label, else "Lager {id start}".
 */
function elsewhereLabel(whId: string, positions: readonly VariantPosition[], names: ReadonlyMap<string, string>): string {
  return names.get(whId) || positions.find((position) => position.warehouseLabel !== "")?.warehouseLabel || `Lager ${whId.slice(0, 8)}`;
}

/** Stock info of a variant for the station warehouse (null: none chosen, bins of all warehouses, no quantities). */
export function stockInfoFromPositions(
  positions: readonly VariantPosition[],
  warehouseId: string | null,
  warehouseNames: ReadonlyMap<string, string>,
): StockInfo {
  const here = warehouseId ? positions.filter((position) => position.warehouseId === warehouseId) : positions;
  const binsAll = binsOf(here);
  const binList = binsAll.slice(0, SHOWN_BINS);
  const binMore = binsAll.length - binList.length;
  const binsText = [...binList.map((bin) => `Bin ${bin}`), ...(binMore > 0 ? [`+${binMore}`] : [])].join("  ");
  if (!warehouseId) return { binsText, binList, binMore, binsAll, onHand: null, elsewhere: [], failed: false };
  const others = new Map<string, VariantPosition[]>();
  for (const position of positions) {
    if (position.warehouseId === warehouseId || position.warehouseId === "") continue;
    others.set(position.warehouseId, [...(others.get(position.warehouseId) ?? []), position]);
  }
  const elsewhere = [...others]
    .map(([whId, rows]) => ({ whId, label: elsewhereLabel(whId, rows, warehouseNames), onHand: shippableOnHand(rows) }))
    .filter((entry) => entry.onHand > 0)
    .sort((a, b) => b.onHand - a.onHand);
  return { binsText, binList, binMore, binsAll, onHand: shippableOnHand(here), elsewhere, failed: false };
}
