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

/** Runs a server call when its turn comes (the pack view's background lane). */
export type Schedule = <T>(task: () => Promise<T>) => Promise<T>;

/** The same server with every stock call started through `schedule`. */
export function scheduledServer({ calls, warehouses }: StockServer, schedule: Schedule): StockServer {
  return {
    warehouses,
    calls: {
      variantPositions: (...args) => schedule(() => calls.variantPositions(...args)),
      productSetItems: (...args) => schedule(() => calls.productSetItems(...args)),
      variants: (...args) => schedule(() => calls.variants(...args)),
      variantBarcodes: (...args) => schedule(() => calls.variantBarcodes(...args)),
    },
  };
}
