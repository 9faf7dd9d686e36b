// The stock rows of a queue order: one per line, or one per component for a set line, each with
// the wanted quantity and the stock info of its variant (none when no variant was found).
import { lookupProductId, lookupVariantId } from "../logic/code-lookup.js";
import { isWmsVariantId } from "../logic/line-codes.js";
import type { OrderRecord } from "../logic/order-record.js";
import { orderStockLines, type OrderStockLine } from "../logic/order-stock-lines.js";
import {
  addCoverageRow,
  coverageUndecided,
  coveringWarehouse,
  lineStockOf,
  NO_ROWS_YET,
  orderStockVerdict,
  setComponentWants,
  type CoverageRow,
  type OrderStockVerdict,
} from "../logic/order-stock-verdict.js";
import type { StockInfo, WarehouseStock } from "../logic/stock-info.js";
import type { StockLookups } from "./stock-lookups.js";

export interface OrderStockRow {
  want: number;
  variantId: string | null;
  info: StockInfo | null;
}

async function rowOf(want: number, variantId: string | null, lookups: StockLookups): Promise<OrderStockRow> {
  return { want, variantId, info: variantId ? await lookups.stockInfo(variantId) : null };
}

async function rowsOfLine(line: OrderStockLine, lookups: StockLookups): Promise<OrderStockRow[]> {
  const needsCode = (!line.variantId || (line.setCandidate && !line.productId)) && line.code;
  const resolved = needsCode ? await lookups.variantOfCode(line.code!) : null;
  const variantId = line.variantId ?? (resolved && lookupVariantId(resolved));
  const resolvedProduct = resolved && lookupProductId(resolved);
  const productId = line.productId ?? (isWmsVariantId(resolvedProduct) ? resolvedProduct : null);
  const components = productId && line.setCandidate ? await lookups.setComponents(productId) : [];
  if (components.length === 0) return [await rowOf(line.want, variantId, lookups)];
  return Promise.all(
    setComponentWants(line.want, components).map(async (component) => rowOf(component.want, (await lookups.componentVariant(component))?.id ?? null, lookups)),
  );
}

export async function orderStockRows(order: OrderRecord, lookups: StockLookups): Promise<OrderStockRow[]> {
  return (await Promise.all(orderStockLines(order).map((line) => rowsOfLine(line, lookups)))).flat();
}

export function verdictOfRows(rows: readonly OrderStockRow[]): OrderStockVerdict {
  return orderStockVerdict(rows.map(({ want, info }) => (info ? lineStockOf(want, info) : { want, here: null, elsewhere: [], bins: [] })));
}

/** The rows the warehouse offer weighs: those with a variant and a wanted quantity. */
function coverageRows(rows: readonly OrderStockRow[]): CoverageRow[] {
  return rows.flatMap(({ want, variantId, info }) => (variantId && info && want > 0 ? [{ want, info }] : []));
}

/**
 * The other warehouse that holds the whole order, if any. The lines are weighed one after the
 * other and the weighing stops as soon as no other warehouse can cover them all: on a long order
 * that the station covers, one or two lookups decide instead of one per line.
 */
export async function offeredWarehouse(order: OrderRecord, lookups: StockLookups, stationId: string, stationLabel: string): Promise<WarehouseStock | null> {
  let coverage = NO_ROWS_YET;
  for (const line of orderStockLines(order)) {
    for (const row of coverageRows(await rowsOfLine(line, lookups))) coverage = addCoverageRow(coverage, row, stationId, stationLabel);
    if (!coverageUndecided(coverage, stationId)) return null;
  }
  return coveringWarehouse(coverage, stationId);
}
