// Whether an order can be packed here, judged only on evidence: a line without a stock figure is
// not judged, and a missing figure never turns into a red alarm. The route bin rides along.
import { orderRouteBin } from "../../../core/stock/logic/shippable-stock.js";
import type { StockVerdictLevel } from "./queue-fact.js";
import type { StockInfo, WarehouseStock } from "./stock-info.js";

export interface LineStock {
  want: number;
  /** Shippable stock here, or null when unknown. */
  here: number | null;
  elsewhere: readonly WarehouseStock[];
  bins: readonly string[];
}

export interface OrderStockVerdict {
  level: StockVerdictLevel;
  /** With "elsewhere": the other warehouses holding stock for the short lines. */
  otherWarehouses: WarehouseStock[];
  routeBin: string | null;
}

export function orderStockVerdict(lines: readonly LineStock[]): OrderStockVerdict {
  const routeBin = orderRouteBin(lines.map((line) => line.bins));
  const wanted = lines.filter((line) => line.want > 0);
  const judged = wanted.filter((line) => typeof line.here === "number");
  if (judged.length === 0) return { level: "unknown", otherWarehouses: [], routeBin };
  const short = judged.filter((line) => (line.here as number) < line.want);
  if (short.length === 0) return { level: judged.length === wanted.length ? "ok" : "unknown", otherWarehouses: [], routeBin };
  const others = new Map<string, WarehouseStock>();
  for (const entry of short.flatMap((line) => line.elsewhere)) {
    if (!(entry.onHand > 0)) continue;
    const label = entry.label || "anderes Lager";
    const key = entry.whId || label;
    if (!others.has(key)) others.set(key, { ...entry, label });
  }
  return { level: others.size > 0 ? "elsewhere" : "none", otherWarehouses: [...others.values()], routeBin };
}

/** The line stock of one variant with its stock info. */
export function lineStockOf(want: number, info: StockInfo): LineStock {
  return { want, here: info.onHand, elsewhere: info.elsewhere, bins: info.binsAll };
}

/** A set has no stock of its own: each component is wanted line quantity × its quantity per set. */
export function setComponentWants<T extends { quantity: number }>(lineQuantity: number, components: readonly T[]): Array<T & { want: number }> {
  return components.map((component) => ({ ...component, want: lineQuantity * component.quantity }));
}

export interface CoverageRow {
  want: number;
  info: StockInfo;
}

/** What the rows weighed so far say about who covers the order; folded one row at a time. */
export interface Coverage {
  stationCovers: boolean;
  /** The warehouses covering every row so far, in the stock order of the first row; null before any row. */
  candidates: readonly WarehouseStock[] | null;
}

export const NO_ROWS_YET: Coverage = Object.freeze({ stationCovers: true, candidates: null });

export function addCoverageRow(coverage: Coverage, { want, info }: CoverageRow, stationWarehouseId: string, stationLabel = ""): Coverage {
  const stock = [...(typeof info.onHand === "number" ? [{ whId: stationWarehouseId, label: stationLabel, onHand: info.onHand }] : []), ...info.elsewhere];
  const covering = stock.filter((entry) => entry.onHand >= want);
  return {
    stationCovers: coverage.stationCovers && typeof info.onHand === "number" && info.onHand >= want,
    candidates: coverage.candidates === null ? covering : coverage.candidates.filter((candidate) => covering.some((entry) => entry.whId === candidate.whId)),
  };
}

/** The warehouse to offer: none while the station covers, else the first other candidate. */
export function coveringWarehouse(coverage: Coverage, stationWarehouseId: string): WarehouseStock | null {
  if (coverage.stationCovers) return null;
  return coverage.candidates?.find((candidate) => candidate.whId !== stationWarehouseId) ?? null;
}

/** False once no other warehouse covers every row so far: further rows cannot lead to an offer. */
export function coverageUndecided(coverage: Coverage, stationWarehouseId: string): boolean {
  return coverage.candidates === null || coverage.candidates.some((candidate) => candidate.whId !== stationWarehouseId);
}

/**
 * The warehouse to offer when the station cannot cover the whole order but another warehouse can:
 * the first warehouse, in the order of the stock info (station first, then by stock), that covers
 * every row. Null when the station covers it (also with no rows) or nobody does.
 */
export function orderSingleCoveringWarehouse(rows: readonly CoverageRow[], stationWarehouseId: string, stationLabel = ""): WarehouseStock | null {
  const coverage = rows.reduce((sum, row) => addCoverageRow(sum, row, stationWarehouseId, stationLabel), NO_ROWS_YET);
  return coveringWarehouse(coverage, stationWarehouseId);
}
