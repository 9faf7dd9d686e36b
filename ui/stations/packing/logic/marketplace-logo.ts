// The marketplace logo and label shown for an order.
import { orderWooAmazonMeta } from "./amazon-meta.js";
import { logoSrc } from "./logo-assets.js";
import { orderShopType } from "./order-shippable.js";
import type { OrderRecord } from "./order-record.js";
import { orderSalesChannel } from "./sales-channel.js";

export interface Marketplace {
  key: string;
  label: string;
  file: string;
  wide: boolean;
}

/** In lookup order: a shop type is matched exactly first, then by the first key it contains. */
export const MARKETPLACES: readonly Marketplace[] = [
  { key: "amazon", label: "Amazon", file: "amazon.svg", wide: false },
  { key: "ebay", label: "eBay", file: "ebay.svg", wide: false },
  { key: "kaufland", label: "Kaufland", file: "kaufland.svg", wide: false },
  { key: "otto", label: "Otto", file: "otto.svg", wide: false },
  { key: "shopify", label: "Shopify", file: "shopify.svg", wide: false },
  { key: "shop_apotheke", label: "Shop Apotheke", file: "shop-apotheke.svg", wide: true },
  { key: "fressnapf", label: "Fressnapf", file: "fressnapf.svg", wide: true },
  { key: "temu", label: "TEMU", file: "temu.svg", wide: true },
];

export interface MarketplaceLogo {
  key: string;
  label: string;
  src: string;
  wide: boolean;
}

function logoOf(marketplace: Marketplace): MarketplaceLogo {
  return { key: marketplace.key, label: marketplace.label, src: logoSrc(marketplace.file), wide: marketplace.wide };
}

/** Sales channel first; then the shop type ("amazon_de" and "otto-market" match by containment). */
export function marketplaceLogo(order: OrderRecord): MarketplaceLogo | null {
  const channel = orderSalesChannel(order);
  if (channel) {
    const label = channel.conflict ? `${channel.label} (Konflikt)` : channel.label;
    return { key: channel.key, label, src: channel.src, wide: channel.wide };
  }
  const type = orderShopType(order).toLowerCase();
  const found =
    MARKETPLACES.find((marketplace) => marketplace.key === type) ??
    MARKETPLACES.find((marketplace) => type.includes(marketplace.key)) ??
    (orderWooAmazonMeta(order) ? MARKETPLACES.find((marketplace) => marketplace.key === "amazon") : undefined);
  return found ? logoOf(found) : null;
}

/** Kaufland orders carry the Kaufland offer id in the line `sku`, not the warehouse SKU. */
export function isKauflandOrder(order: OrderRecord): boolean {
  return marketplaceLogo(order)?.label === "Kaufland";
}
