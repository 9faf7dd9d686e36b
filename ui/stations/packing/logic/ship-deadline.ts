// When an order must leave the house.
import { orderWooAmazonMeta } from "./amazon-meta.js";
import { integrationMetaObjects } from "./integration-meta.js";
import { type OrderRecord, readObject } from "./order-record.js";
import { earliestDate, parseDateValue } from "./order-values.js";

/**
 * The shipping deadline: the earliest ship-by date any source states; only without one the
 * earliest latest-delivery date.
 */
export function orderVersandBis(order: OrderRecord): Date | null {
  const metas = integrationMetaObjects(order);
  const deadlines = [
    parseDateValue(readObject(order.fulfillment)?.ship_by),
    orderWooAmazonMeta(order)?.latestShipDate ?? null,
    ...metas.flatMap((meta) => [parseDateValue(meta.shipping_deadline), parseDateValue(meta._wpla_latest_ship_date)]),
  ];
  return earliestDate(deadlines) ?? earliestDate(metas.map((meta) => parseDateValue(meta.delivery_latest)));
}

export type VersandBisLevel = "over" | "critical" | "soon" | "ok";

const HOUR_MS = 3_600_000;

/** Traffic-light level of a deadline at `now`. */
export function versandBisLevel(deadline: unknown, now: Date | number): VersandBisLevel | null {
  const at = parseDateValue(typeof deadline === "number" ? new Date(deadline) : deadline);
  if (!at) return null;
  const diff = at.getTime() - new Date(now).getTime();
  if (diff < 0) return "over";
  if (diff < 6 * HOUR_MS) return "critical";
  if (diff < 24 * HOUR_MS) return "soon";
  return "ok";
}
