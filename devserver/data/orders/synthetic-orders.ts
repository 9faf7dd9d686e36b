// Synthetic open orders for load tests, added on request: generated like the demo crowd, with
// ids of their own range, and a new random stream per batch so batches differ but repeat the
// same after a reset.
import { DEMO_TENANT_ID } from "../session/tenants.js";
import type { DemoData } from "../seed.js";
import { StockLevelJudge } from "../stock/stock-levels.js";
import { warehousesOfTenant } from "../warehouses/warehouses.js";
import { buildGeneratedOrders } from "./demo-crowd.js";
import { generationMoment, randomOrderSpec, seededRandom } from "./order-generator.js";
import type { DemoOrder } from "./orders.js";

export const SYNTHETIC_FIRST_ORDER_NO = 100_000;
const SYNTHETIC_SEED = 0x5eed;
const MINUTE_MS = 60_000;

/** Adds `count` open orders to the demo tenant; with `replace` they become its only orders. */
export function addSyntheticOrders(data: DemoData, count: number, nowMs: number, replace: boolean): DemoOrder[] {
  const firstNo = SYNTHETIC_FIRST_ORDER_NO + data.syntheticOrders;
  const anchorMs = Math.floor(nowMs / MINUTE_MS) * MINUTE_MS;
  const random = seededRandom(SYNTHETIC_SEED + data.syntheticOrders);
  const moment = generationMoment(anchorMs);
  const specs = Array.from({ length: count }, (_, i) => randomOrderSpec(random, firstNo + i, moment));
  const judge = new StockLevelJudge(data.catalogue, data.positions);
  const warehouseIds = warehousesOfTenant(data.warehouses, DEMO_TENANT_ID).map((w) => w.id);
  const orders = buildGeneratedOrders(specs, firstNo, data.shops, anchorMs, judge, warehouseIds);
  if (replace) {
    const kept = (entry: { tenantId: string }) => entry.tenantId !== DEMO_TENANT_ID;
    data.orders = data.orders.filter(kept);
    data.holds = data.holds.filter(kept);
    data.packSkips = data.packSkips.filter(kept);
  }
  data.orders.push(...orders);
  data.syntheticOrders += count;
  return orders;
}
