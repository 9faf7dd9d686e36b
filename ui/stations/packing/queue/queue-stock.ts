// What the queue needs of the packing table's stock service: levels and route bins per order, a
// background pass over all orders and a cell per row. Without a station warehouse there is no
// stock column and nothing to resolve.
import type { ViewContext } from "../../../core/shell/view-contract.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { createPackStock, type PackStock } from "../stock/index.js";

export type QueueStock = Pick<PackStock, "levelOf" | "routeBinOf" | "version" | "resolveAll" | "forget" | "stockCell"> & {
  /** Whether a station warehouse is chosen (the column "Bestand" and the sort "Lagerort" exist only then). */
  readonly enabled: boolean;
};

export const NO_STOCK: QueueStock = {
  enabled: false,
  levelOf: () => null,
  routeBinOf: () => null,
  version: () => 0,
  resolveAll: () => {},
  forget: () => {},
  stockCell: () => document.createElement("div"),
};

/** The stock service of one mount of the start view, ended with it. */
export function queueStockFor(life: Lifetime, ctx: ViewContext): QueueStock {
  if (!ctx.warehouseId) return NO_STOCK;
  const stock = createPackStock({ warehouseId: ctx.warehouseId, lifetime: life });
  return { ...stock, enabled: true };
}
