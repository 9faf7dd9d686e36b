// The stock service of one pack view: its lookups wait in the view's background lane (so a long
// order's bins never hold up a scan), and the offer to pack in another warehouse comes after the
// lines are drawn instead of before: the packer can start at once, and on a long order the offer
// would otherwise wait for one lookup per line.
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { warehouseLabel } from "../../../core/warehouses/warehouse-record.js";
import type { OrderRecord } from "../logic/order-record.js";
import { createPackStock, WAREHOUSE_OFFER_PARAM, type PackStock } from "../stock/index.js";
import type { Lane } from "./background-lane.js";

/** None without a station warehouse. */
export function packStockFor(life: Lifetime, ctx: ViewContext, lane: Lane): PackStock | null {
  if (!ctx.warehouseId) return null;
  return createPackStock({
    warehouseId: ctx.warehouseId,
    warehouseLabel: ctx.warehouse ? warehouseLabel(ctx.warehouse) : "",
    lifetime: life,
    switchWarehouseAndOpen: ctx.switchWarehouseAndOpen,
    schedule: lane,
  });
}

/**
 * Opened from the list: offers the warehouse that holds the whole order, as long as nothing of it
 * is packed yet when the answer is known (a switch reopens the order there from the start).
 * "Abbrechen" returns to the list.
 */
export function offerWarehouseOnOpen(stock: PackStock | null, ctx: ViewContext, order: OrderRecord, number: string, untouched: () => boolean): void {
  if (!stock || ctx.params[WAREHOUSE_OFFER_PARAM] !== "1") return;
  void stock.offerWarehouseSwitch(order, number, { wanted: untouched }).then((outcome) => {
    if (outcome === "cancelled") void ctx.navigate("pack");
  });
}
