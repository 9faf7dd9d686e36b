// The stock hints of one mount of the packing table (the station warehouse is fixed for a mount):
// per order the verdict with its route bin for the list and the "Lagerort" sort, the "Bestand"
// cell, the background pass that resolves every level for the stock filters, stock info per
// variant, and the offer to pack in another warehouse. Everything ends with the view's lifetime;
// all of it is best effort and never blocks opening an order.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { OrderStockVerdict } from "../logic/order-stock-verdict.js";
import type { StockVerdictLevel } from "../logic/queue-fact.js";
import type { StockInfo } from "../logic/stock-info.js";
import { createLookupQueue } from "./lookup-queue.js";
import { offeredWarehouse, orderStockRows, verdictOfRows } from "./order-stock-rows.js";
import { drawStockCell } from "./stock-cell.js";
import { createStockLookups } from "./stock-lookups.js";
import { defaultStockServer, scheduledServer, type Schedule, type StockServer } from "./stock-server.js";
import { askWarehouseSwitch } from "./warehouse-offer.js";

export interface PackStockOptions {
  /** The station warehouse; "" when none is chosen (every verdict is then "unknown"). */
  warehouseId: string;
  /** The station warehouse's label, for the offer. */
  warehouseLabel?: string;
  lifetime: Lifetime;
  switchWarehouseAndOpen?: ViewContext["switchWarehouseAndOpen"];
  server?: StockServer;
  /** Where the server calls wait for their turn (the pack view's background lane); default: at once. */
  schedule?: Schedule;
}

/** How opening an order goes on after the offer. */
export type OfferOutcome = "open" | "switched" | "cancelled" | "superseded";

export interface PackStock {
  /** The resolved level, null while unknown to the station ("unknown" without a station warehouse). */
  levelOf(orderId: string): StockVerdictLevel | null;
  routeBinOf(orderId: string): string | null;
  /** Every resolved level, for the list's overlay. */
  levels(): ReadonlyMap<string, StockVerdictLevel>;
  /** Moves on whenever a verdict is stored or dropped: the list's stock overlay is out of date. */
  version(): number;
  loadOrderStockVerdict(order: OrderRecord): Promise<OrderStockVerdict>;
  /** Resolves every open level a few at a time; `onDone` runs once, and only for the newest pass. */
  resolveAll(orders: readonly OrderRecord[], options?: { onDone?: () => void }): void;
  /** The orders changed: their verdicts are resolved again when next asked. */
  forget(orderIds: Iterable<string>): void;
  /** A shipment took stock from these variants: their stock and every verdict are looked up again. */
  invalidateVariants(variantIds: Iterable<string>): void;
  /** The "Bestand" cell of a row; it fills itself once the verdict is known, while it is on screen. */
  stockCell(order: OrderRecord, options?: { showRouteBin?: boolean }): HTMLElement;
  loadStockInfo(variantId: string): Promise<StockInfo>;
  /**
   * On opening an order from the list: offers the warehouse that holds all of it. The dialog is
   * shown only while `wanted` holds when the answer is known (else "superseded").
   */
  offerWarehouseSwitch(order: OrderRecord, orderNumber: string, options?: { wanted?: () => boolean }): Promise<OfferOutcome>;
}

const UNKNOWN: OrderStockVerdict = Object.freeze({ level: "unknown", otherWarehouses: [], routeBin: null });

export function createPackStock({
  warehouseId,
  warehouseLabel = "",
  lifetime,
  switchWarehouseAndOpen,
  server = defaultStockServer,
  schedule,
}: PackStockOptions): PackStock {
  const lookups = createStockLookups(schedule ? scheduledServer(server, schedule) : server, warehouseId, lifetime.signal);
  const queue = createLookupQueue(lifetime);
  const verdicts = new Map<string, OrderStockVerdict>();
  const pending = new Map<string, { key: string; promise: Promise<OrderStockVerdict> }>();
  const generations = new Map<string, number>();
  let epoch = 0;
  let changes = 0;
  let passes = 0;
  let offers = 0;

  // A result is kept only when neither its order nor the stock changed while it was looked up.
  const keyOf = (orderId: string) => `${epoch}:${generations.get(orderId) ?? 0}`;

  function loadOrderStockVerdict(order: OrderRecord): Promise<OrderStockVerdict> {
    if (!warehouseId) return Promise.resolve(UNKNOWN);
    const known = verdicts.get(order.id);
    if (known) return Promise.resolve(known);
    const key = keyOf(order.id);
    const inFlight = pending.get(order.id);
    if (inFlight?.key === key) return inFlight.promise;
    const promise = orderStockRows(order, lookups)
      .then(verdictOfRows, () => UNKNOWN)
      .then((verdict) => {
        if (!lifetime.released && keyOf(order.id) === key) {
          verdicts.set(order.id, verdict);
          changes++;
          pending.delete(order.id);
        }
        return verdict;
      });
    pending.set(order.id, { key, promise });
    return promise;
  }

  const levelOf = (orderId: string) => (warehouseId ? (verdicts.get(orderId)?.level ?? null) : "unknown");

  return {
    levelOf,
    routeBinOf: (orderId) => verdicts.get(orderId)?.routeBin ?? null,
    levels: () => new Map([...verdicts].map(([id, verdict]) => [id, verdict.level])),
    version: () => changes,
    loadOrderStockVerdict,

    resolveAll(orders, { onDone } = {}) {
      const open = orders.filter((order) => levelOf(order.id) === null);
      if (open.length === 0) return;
      const pass = ++passes;
      const isNewest = () => pass === passes && !lifetime.released;
      void Promise.all(open.map((order) => queue.push(() => loadOrderStockVerdict(order), isNewest))).then(() => {
        if (isNewest()) onDone?.();
      });
    },

    forget(orderIds) {
      for (const id of orderIds) {
        generations.set(id, (generations.get(id) ?? 0) + 1);
        if (verdicts.delete(id)) changes++;
        pending.delete(id);
      }
    },

    invalidateVariants(variantIds) {
      lookups.dropVariants([...variantIds]);
      epoch++;
      changes++;
      verdicts.clear();
      pending.clear();
    },

    stockCell(order, { showRouteBin = false } = {}) {
      const cell = h("span", { class: "stock-cell" });
      const known = warehouseId ? (verdicts.get(order.id) ?? null) : UNKNOWN;
      drawStockCell(cell, known, showRouteBin);
      if (!known) {
        void queue.push(
          async () => {
            const verdict = await loadOrderStockVerdict(order);
            if (cell.isConnected) drawStockCell(cell, verdict, showRouteBin);
          },
          () => cell.isConnected,
        );
      }
      return cell;
    },

    loadStockInfo: (variantId) => lookups.stockInfo(variantId),

    async offerWarehouseSwitch(order, orderNumber, { wanted = () => true } = {}) {
      const offer = ++offers;
      const current = () => offer === offers && !lifetime.released;
      if (!warehouseId || !switchWarehouseAndOpen) return "open";
      const target = await offeredWarehouse(order, lookups, warehouseId, warehouseLabel).catch(() => null);
      if (!current()) return "superseded";
      if (!target) return "open";
      if (!wanted()) return "superseded";
      const answer = await askWarehouseSwitch(orderNumber, target, lifetime);
      if (!current()) return "superseded";
      if (answer !== "switch") return answer === "here" ? "open" : "cancelled";
      return (await switchWarehouseAndOpen(target.whId, "pack", { orderId: order.id })) ? "switched" : "cancelled";
    },
  };
}
