// Builds the flat queue fact of an open order once per order record object and shop-metadata map;
// the hold, skip count and stock level are laid over it on every read, because they change on
// their own.
import { addressKind } from "../../../core/addresses/logic/address-kind.js";
import { fieldText, postcodeOf, readAddress } from "../../../core/addresses/logic/address-text.js";
import { ensureCountryCode } from "../../../core/addresses/logic/country-codes.js";
import { isAmazonFbaOrder } from "./amazon-meta.js";
import { orderExpressSignal } from "./express-meta.js";
import { lineCodes } from "./line-codes.js";
import { marketplaceLogo } from "./marketplace-logo.js";
import { isPackableLineItem, orderedQtyNet } from "./order-lines.js";
import { fieldsOf, readList, readObject, type OrderRecord } from "./order-record.js";
import { orderShopType } from "./order-shippable.js";
import { firstNonBlank, parseDateValue, trimmedText } from "./order-values.js";
import { productDisplayTitle } from "./product-title.js";
import { orderSalesChannel } from "./sales-channel.js";
import { primaryShippingMethod } from "./shipping.js";
import { orderVersandBis } from "./ship-deadline.js";
import type { OrderHold, QueueFact, StockVerdictLevel } from "./queue-fact.js";

/** What the shop list says about a shop. */
export interface ShopMeta {
  name: string;
  orgId: string;
  orgName: string;
}

export type ShopMetaMap = ReadonlyMap<string, ShopMeta>;

/** The facts that change without a new order record. */
export interface QueueOverlay {
  holds: ReadonlyMap<string, OrderHold>;
  skips: ReadonlyMap<string, number>;
  stock: ReadonlyMap<string, StockVerdictLevel>;
}

function customerName(order: OrderRecord): string {
  const customer = readObject(order.customer) ?? {};
  const name = [trimmedText(customer.first_name), trimmedText(customer.last_name)].filter(Boolean).join(" ");
  return name || firstNonBlank(customer.email, order.email);
}

/** The fact of an order as the queue reads it, before the overlay. */
export function queueFact(order: OrderRecord, shops: ShopMetaMap): QueueFact {
  const address = readAddress(order.shipping_address) ?? {};
  const shopType = orderShopType(order);
  const lines = readList(order.line_items).filter((line) => orderedQtyNet(line) > 0 && isPackableLineItem(line, shopType));
  const first = lines[0];
  const firstSku = first === undefined ? "" : trimmedText(fieldsOf(first).sku);
  const shopId = trimmedText(order.shop_id);
  const shopMeta = shops.get(shopId);
  const shop = shopMeta?.name || shopId.slice(0, 8) || "—";
  const channel = orderSalesChannel(order)?.label || marketplaceLogo(order)?.label || shopMeta?.name || "—";
  const number = firstNonBlank(order.order_number, order.shop_order_id) || order.id.slice(0, 8);
  const recipientFromAddress = fieldText(address, "name") || [fieldText(address, "first_name"), fieldText(address, "last_name")].filter(Boolean).join(" ");
  const customer = customerName(order);
  const city = fieldText(address, "city");
  const zip = postcodeOf(address);
  const country = ensureCountryCode(address).country_code;
  const titles = lines.map((line) => productDisplayTitle(line, trimmedText(fieldsOf(line).sku) || "—"));
  const search = [
    number,
    order.shop_order_id,
    recipientFromAddress,
    customer,
    order.email,
    city,
    zip,
    country,
    channel,
    shop,
    ...titles,
    ...lines.flatMap(lineCodes),
  ]
    .map(trimmedText)
    .filter(Boolean)
    .join(" ")
    .toLowerCase();
  return {
    id: order.id,
    fba: isAmazonFbaOrder(order),
    number,
    createdAt: parseDateValue(order.created_at)?.getTime() ?? 0,
    deadline: orderVersandBis(order)?.getTime() ?? null,
    express: orderExpressSignal(order),
    partial: firstNonBlank(order.fulfillment_status, order.fulfillmentStatus).toUpperCase() === "PARTIALLY_SHIPPED",
    channel,
    shop,
    org: shopMeta?.orgName ?? "",
    customer: recipientFromAddress || customer || "—",
    city,
    zip,
    country,
    positions: lines.length,
    units: lines.reduce<number>((sum, line) => sum + orderedQtyNet(line), 0),
    singleSku: lines.length === 1 && firstSku !== "" ? firstSku : null,
    firstTitle: titles[0] ?? "",
    firstQty: first === undefined ? 0 : orderedQtyNet(first),
    shipping: primaryShippingMethod(order.shipping_lines)?.title ?? "",
    packstation: addressKind(address) !== "normal",
    addressIncomplete: [fieldText(address, "address1"), zip, city, country].some((value) => value === ""),
    search,
    held: null,
    skips: 0,
    stock: null,
  };
}

/**
 * Facts cached per order record object together with the shop-metadata map they were built with:
 * a new record (a delta) or a new map builds the fact anew.
 */
export function createQueueFactCache() {
  const built = new WeakMap<OrderRecord, { shops: ShopMetaMap; fact: QueueFact }>();
  return function factOf(order: OrderRecord, shops: ShopMetaMap, overlay: QueueOverlay): QueueFact {
    let entry = built.get(order);
    if (!entry || entry.shops !== shops) {
      entry = { shops, fact: queueFact(order, shops) };
      built.set(order, entry);
    }
    const held = overlay.holds.get(order.id) ?? null;
    const skips = overlay.skips.get(order.id) ?? 0;
    const stock = overlay.stock.get(order.id) ?? null;
    // The same object while nothing laid over it changed: thousands of reads per draw allocate nothing.
    if (entry.fact.held !== held || entry.fact.skips !== skips || entry.fact.stock !== stock) entry.fact = { ...entry.fact, held, skips, stock };
    return entry.fact;
  };
}
