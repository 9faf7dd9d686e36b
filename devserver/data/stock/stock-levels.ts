// The server's stock judgement of an order per warehouse, from the stock positions: "pickable"
// when every line (a set through its components) has enough free stock there, "unpickable_stock"
// when some is there but not usable (blocked, quarantine, in transit, too little), else "none".
import type { Catalogue, Variant } from "../catalogue/catalogue.js";
import type { OrderRecord, StockLevel } from "../orders/orders.js";
import type { StockPosition } from "./positions.js";

interface Stock {
  usable: number;
  any: number;
}

export class StockLevelJudge {
  /** variant id → warehouse id → stock */
  private readonly stock = new Map<string, Map<string, Stock>>();
  /** "tenant id/sku" → variant */
  private readonly variantBySku = new Map<string, Variant>();
  /** set product id → interchangeable variant ids and pieces per set, one entry per component */
  private readonly components = new Map<string, Array<{ variantIds: string[]; quantity: number }>>();

  constructor(catalogue: Catalogue, positions: readonly StockPosition[]) {
    for (const variant of catalogue.variants) this.variantBySku.set(`${variant.tenant_id}/${variant.sku}`, variant);
    for (const item of catalogue.setItems) {
      const variantIds =
        item.item_variant_id !== null ? [item.item_variant_id] : catalogue.variants.filter((v) => v.product_id === item.item_id).map((v) => v.id);
      const list = this.components.get(item.product_id) ?? [];
      this.components.set(item.product_id, list);
      list.push({ variantIds, quantity: item.quantity });
    }
    for (const p of positions) {
      const perWarehouse = this.stock.get(p.variantId) ?? new Map<string, Stock>();
      this.stock.set(p.variantId, perWarehouse);
      const entry = perWarehouse.get(p.warehouseId) ?? { usable: 0, any: 0 };
      perWarehouse.set(p.warehouseId, entry);
      entry.any += p.quantity;
      if (p.stockStateCode === "AVAILABLE" && p.supplyStage === "ON_HAND") entry.usable += p.quantity;
    }
  }

  levels(record: OrderRecord, tenantId: string, warehouseIds: readonly string[]): Record<string, StockLevel> {
    const needs = this.needsOf(record, tenantId);
    return Object.fromEntries(warehouseIds.map((warehouseId) => [warehouseId, this.levelIn(needs, warehouseId)]));
  }

  /** Wanted pieces per group of interchangeable variants (an open set component allows any variant). */
  private needsOf(record: OrderRecord, tenantId: string): Array<{ variantIds: string[]; want: number }> {
    const needs: Array<{ variantIds: string[]; want: number }> = [];
    for (const line of record.line_items) {
      const want = Math.max(0, line.quantity - (line.cancelled_quantity ?? 0));
      const variant = line.variant && this.variantBySku.get(`${tenantId}/${line.variant.sku}`);
      if (want === 0 || !variant) continue;
      const components = this.components.get(variant.product_id);
      if (!components) needs.push({ variantIds: [variant.id], want });
      else for (const { variantIds, quantity } of components) needs.push({ variantIds, want: want * quantity });
    }
    return needs;
  }

  private levelIn(needs: ReadonlyArray<{ variantIds: string[]; want: number }>, warehouseId: string): StockLevel {
    if (needs.length === 0) return "none";
    let short = false;
    let anyStock = false;
    for (const need of needs) {
      const stocks = need.variantIds.map((id) => this.stock.get(id)?.get(warehouseId) ?? { usable: 0, any: 0 });
      if (!stocks.some((stock) => stock.usable >= need.want)) short = true;
      if (stocks.some((stock) => stock.any > 0)) anyStock = true;
    }
    return !short ? "pickable" : anyStock ? "unpickable_stock" : "none";
  }
}
