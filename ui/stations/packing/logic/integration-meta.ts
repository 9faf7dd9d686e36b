// The channel metadata an order carries in `integration_meta`.
import { type OrderRecord, readObject } from "./order-record.js";

export function readIntegrationMeta(order: OrderRecord): Record<string, unknown> | null {
  return readObject(order.integration_meta);
}

/**
 * The objects in which channels put their signals: `integration_meta` itself and each of its
 * top-level values that reads as an object (e.g. the nested "woocommerce" block).
 */
export function integrationMetaObjects(order: OrderRecord): Record<string, unknown>[] {
  const meta = readIntegrationMeta(order);
  if (!meta) return [];
  const nested = Object.values(meta).map((value) => readObject(value));
  return [meta, ...nested.filter((value): value is Record<string, unknown> => value !== null)];
}
