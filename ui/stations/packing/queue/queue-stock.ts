// What the queue needs of the stock service (Part of the packing table's stock folder): levels and
// route bins per order, a background pass over all orders, and a cell per row. Without a station
// warehouse there is no stock column and nothing to resolve.
import type { OrderRecord } from "../logic/order-record.js";
import type { StockVerdictLevel } from "../logic/queue-fact.js";

export interface QueueStock {
  /** Whether a station warehouse is chosen (the column "Bestand" and "Lagerort" exist only then). */
  readonly enabled: boolean;
  levelOf(orderId: string): StockVerdictLevel | null;
  routeBinOf(orderId: string): string | null;
  binPreference(binCode: string): number;
  /** Resolves every order in the background; only the newest pass calls `onDone`. */
  resolveAll(orders: readonly OrderRecord[], options: { onDone: () => void }): void;
  /** The orders changed: their level and route bin are resolved anew. */
  forget(orderIds: Iterable<string>): void;
  /** The cell of the column "Bestand", filling itself while it is on screen. */
  stockCell(order: OrderRecord): HTMLElement;
}

export const NO_STOCK: QueueStock = {
  enabled: false,
  levelOf: () => null,
  routeBinOf: () => null,
  binPreference: () => 1,
  resolveAll: () => {},
  forget: () => {},
  stockCell: () => document.createElement("div"),
};
