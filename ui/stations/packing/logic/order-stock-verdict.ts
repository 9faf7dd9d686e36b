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

/**
 * The warehouse to offer when the station cannot cover the whole order but another warehouse can:
 * the first warehouse, in the order of the stock info (station first, then by stock), that covers
 * every row. Null when the station covers it (also with no rows) or nobody does.
 */
export function orderSingleCoveringWarehouse(rows: readonly CoverageRow[], stationWarehouseId: string, stationLabel = ""): WarehouseStock | null {
  let candidates: WarehouseStock[] | null = null;
  let stationCovers = true;
  for (const { want, info } of rows) {
    const stock = [...(typeof info.onHand === "number" ? [{ whId: stationWarehouseId, label: stationLabel, onHand: info.onHand }] : []), ...info.elsewhere];
    if (typeof info.onHand !== "number" || info.onHand < want) stationCovers = false;
    const covering = stock.filter((entry) => entry.onHand >= want);
    candidates = candidates === null ? covering : candidates.filter((candidate) => covering.some((entry) => entry.whId === candidate.whId));
  }
  if (stationCovers) return null;
  return candidates?.find((candidate) => candidate.whId !== stationWarehouseId) ?? null;
}
