// Whether an order must go out as express.
import { orderWooAmazonMeta } from "./amazon-meta.js";
import { integrationMetaObjects } from "./integration-meta.js";
import { type OrderRecord, fieldsOf, readList, readObject } from "./order-record.js";
import { isFlag, trimmedText } from "./order-values.js";
import { primaryShippingMethod } from "./shipping.js";

const EXPRESS = /express/i;
// A negation ahead of "express" in the same clause: "Kein Expressversand", "not express".
const NEGATED_EXPRESS = /\b(?:kein|keine|nicht|ohne|no|not|without)\b[^.;]*express/i;

/** A free text that asks for express delivery and does not negate it. */
export function isExpressText(text: unknown): boolean {
  if (typeof text !== "string") return false;
  return EXPRESS.test(text) && !NEGATED_EXPRESS.test(text);
}

const EXPRESS_TYPE_CODES = new Set(["EXP", "EXPRESS"]);

function metaSaysExpress(meta: Record<string, unknown>): boolean {
  return (
    isFlag(meta.is_express) ||
    isFlag(meta._wpla_amazon_prime_order) ||
    EXPRESS_TYPE_CODES.has(trimmedText(meta.shipping_type_code).toUpperCase()) ||
    EXPRESS_TYPE_CODES.has(trimmedText(meta.shipping_type_standard_code).toUpperCase()) ||
    isExpressText(meta.shipping_type_label)
  );
}

function shippingLineSaysExpress(line: unknown): boolean {
  const fields = fieldsOf(line);
  const texts = [fields.title, fields.name, fields.method_title, fields.code].filter((value) => typeof value === "string");
  return isExpressText(texts.join(" "));
}

/** Express by the server's canonical flag, Amazon Prime, channel metadata or the booked method. */
export function orderIsExpress(order: OrderRecord): boolean {
  return (
    isFlag(readObject(order.fulfillment)?.is_express) ||
    orderWooAmazonMeta(order)?.isPrime === true ||
    integrationMetaObjects(order).some(metaSaysExpress) ||
    readList(order.shipping_lines).some(shippingLineSaysExpress)
  );
}

/** The express signal of the packing station: queue flag, pack view badge, after-label reminder. */
export function orderExpressSignal(order: OrderRecord): boolean {
  return primaryShippingMethod(order.shipping_lines)?.isExpress === true || orderIsExpress(order);
}
