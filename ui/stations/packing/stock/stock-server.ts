// The server calls behind the packing table's stock hints. Tests hand in an Api over a scripted
// transport and their own warehouse list.
import { api } from "../../../core/api/api.js";
import type { CallOptions } from "../../../core/api/client.js";
import type { Query } from "../../../core/api/types.js";
import { loadWarehouses, type Warehouse } from "../../../core/warehouses/index.js";

export interface StockCalls {
  variantPositions(variantId: string, warehouseId?: string | null, opts?: CallOptions): Promise<unknown>;
  productSetItems(productId: string, opts?: CallOptions): Promise<unknown>;
  variants(query?: Query, opts?: CallOptions): Promise<unknown>;
  variantBarcodes(variantId: string, opts?: CallOptions): Promise<unknown>;
}

export interface StockServer {
  calls: StockCalls;
  /** The tenant's warehouses, for the names of other warehouses. */
  warehouses(): Promise<Warehouse[]>;
}

export const defaultStockServer: StockServer = { calls: api, warehouses: () => loadWarehouses() };
