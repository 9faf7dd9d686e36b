// Amazon orders that arrive through a WooCommerce shop with the WP-Lister plug-in.
import { readIntegrationMeta } from "./integration-meta.js";
import { type OrderRecord, isPlainObject } from "./order-record.js";
import { isFlag, parseDateValue, parseUtcDate, trimmedText } from "./order-values.js";

/**
 * Fulfilled by Amazon: Amazon ships it from its own stock, the server refuses a label and the
 * station never packs it. Only the nested WooCommerce block is trusted for this.
 */
export function isAmazonFbaOrder(order: OrderRecord): boolean {
  const woocommerce = readIntegrationMeta(order)?.woocommerce;
  return isPlainObject(woocommerce) && woocommerce._wpla_amazon_fulfillment_channel === "AFN";
}

export interface WooAmazonMeta {
  /** "AFN", "MFN" or "" (trimmed, upper case). */
  fulfillmentChannel: string;
  fulfillmentLabel: "Amazon FBA" | "Amazon MFN" | "Amazon";
  isPrime: boolean;
  isBusiness: boolean;
  amazonOrderId: string | null;
  account: string | null;
  attributionSource: string | null;
  attributionMedium: string | null;
  attributionSourceType: string | null;
  earliestShipDate: Date | null;
  latestShipDate: Date | null;
  earliestDeliveryDate: Date | null;
  latestDeliveryDate: Date | null;
}

const WOO_PREFIX = "woocommerce.";

function hasWooSignalKey(meta: Record<string, unknown>): boolean {
  return Object.keys(meta).some((key) => key.startsWith("_wpla_") || key.startsWith("_wc_order_attribution_"));
}

/**
 * WooCommerce metadata from its three places, later ones winning: the top level itself when it
 * holds WooCommerce keys, flattened "woocommerce.*" keys, the nested "woocommerce" object.
 */
function mergedWooMeta(meta: Record<string, unknown>): Record<string, unknown> {
  const merged: Record<string, unknown> = {};
  if (hasWooSignalKey(meta)) Object.assign(merged, meta);
  for (const [key, value] of Object.entries(meta)) {
    if (key.startsWith(WOO_PREFIX)) merged[key.slice(WOO_PREFIX.length)] = value;
  }
  if (isPlainObject(meta.woocommerce)) Object.assign(merged, meta.woocommerce);
  return merged;
}

function optionalText(value: unknown): string | null {
  return trimmedText(value) || null;
}

const FULFILLMENT_LABELS = { AFN: "Amazon FBA", MFN: "Amazon MFN" } as const;

/** The Amazon facts of an order, or null when it is not an Amazon order. */
export function orderWooAmazonMeta(order: OrderRecord): WooAmazonMeta | null {
  const meta = readIntegrationMeta(order);
  if (!meta) return null;
  const woo = mergedWooMeta(meta);
  const keys = Object.keys(woo);
  if (keys.length === 0) return null;

  const channel = trimmedText(woo._wpla_amazon_fulfillment_channel).toUpperCase();
  const source = trimmedText(woo._wc_order_attribution_utm_source);
  const isAmazon = channel === "AFN" || channel === "MFN" || source.toLowerCase() === "amazon" || keys.some((key) => key.startsWith("_wpla_amazon_"));
  if (!isAmazon) return null;

  return {
    fulfillmentChannel: channel,
    fulfillmentLabel: channel === "AFN" || channel === "MFN" ? FULFILLMENT_LABELS[channel] : "Amazon",
    isPrime: isFlag(woo._wpla_amazon_prime_order),
    isBusiness: isFlag(woo._wpla_amazon_business_order),
    amazonOrderId: optionalText(woo._wpla_amazon_order_id),
    account: optionalText(woo._wpla_amazon_account),
    attributionSource: source || null,
    attributionMedium: optionalText(woo._wc_order_attribution_utm_medium),
    attributionSourceType: optionalText(woo._wc_order_attribution_source_type),
    earliestShipDate: parseDateValue(woo._wpla_earliest_ship_date),
    latestShipDate: parseDateValue(woo._wpla_latest_ship_date),
    earliestDeliveryDate: parseUtcDate(woo._wpla_earliest_delivery_date),
    latestDeliveryDate: parseUtcDate(woo._wpla_latest_delivery_date),
  };
}
