// The texts of the order info card in the pack view: the address line, the Kaufland SKUs, the
// shipping method and the marketplace badges (Amazon fulfilment, Prime, Business, deadlines).
import { fieldText, postcodeOf, readAddress, recipientName } from "../../../core/addresses/logic/address-text.js";
import { fmtDate } from "../../../core/kit/logic/format.js";
import { orderWooAmazonMeta } from "./amazon-meta.js";
import { lineSkuInfo } from "./line-codes.js";
import { isPackableLineItem, orderedQtyNet } from "./order-lines.js";
import { readList, type OrderRecord } from "./order-record.js";
import { orderShopType } from "./order-shippable.js";
import { orderVersandBis, versandBisLevel, type VersandBisLevel } from "./ship-deadline.js";
import { primaryShippingMethod } from "./shipping.js";

export const NO_ADDRESS = "Keine Lieferadresse hinterlegt";

/** "Name · Street, addition, Zip City (CC) · ☎ phone", or null without street and city. */
export function addressLineText(order: OrderRecord): string | null {
  const address = readAddress(order.shipping_address);
  if (!address) return null;
  const name = recipientName(address);
  const street = fieldText(address, "address1");
  const addition = fieldText(address, "address2") || fieldText(address, "address_addition");
  const place = [postcodeOf(address), fieldText(address, "city")].filter(Boolean).join(" ");
  if (!street && !place) return null;
  const code = fieldText(address, "country_code") || fieldText(address, "countryCode");
  const phone = fieldText(address, "phone");
  const where = [[street, addition].filter(Boolean).join(", "), `${place}${code ? ` (${code})` : ""}`].filter(Boolean).join(", ");
  return [name, where, phone ? `☎ ${phone}` : ""].filter(Boolean).join(" · ");
}

/** "Kaufland-SKU: {a} · {b}" over all lines' offer ids, or "Kaufland-SKU fehlt". */
export function kauflandSkuText(order: OrderRecord): string {
  const shopType = orderShopType(order);
  const offers = readList(order.line_items)
    .filter((line) => orderedQtyNet(line) > 0 && isPackableLineItem(line, shopType))
    .map((line) => lineSkuInfo(line, true).kauflandSku)
    .filter(Boolean);
  return offers.length > 0 ? `Kaufland-SKU: ${offers.join(" · ")}` : "Kaufland-SKU fehlt";
}

/** "Versandart: {title} ({carrier})", or null without a shipping method. */
export function shippingMethodText(order: OrderRecord): string | null {
  const method = primaryShippingMethod(order.shipping_lines);
  if (!method?.title) return null;
  return method.carrier ? `Versandart: ${method.title} (${method.carrier})` : `Versandart: ${method.title}`;
}

export interface InfoBadge {
  text: string;
  title: string;
  tone: "neutral" | "accent" | "warn" | "danger";
}

const FULFILLMENT_TITLES: Record<string, string> = {
  AFN: "Fulfilled by Amazon (FBA)",
  MFN: "Merchant Fulfilled Network (MFN)",
};

/** "{label}: {from} – {to}", "{label} bis {to}", "{label} ab {from}" or the label alone. */
export function windowTitle(label: string, from: Date | null, to: Date | null): string {
  const day = (date: Date) => fmtDate(date.toISOString());
  if (from && to) return `${label}: ${day(from)} – ${day(to)}`;
  if (to) return `${label} bis ${day(to)}`;
  if (from) return `${label} ab ${day(from)}`;
  return label;
}

const DEADLINE_TEXTS: Record<VersandBisLevel, { prefix: string; tone: InfoBadge["tone"] }> = {
  over: { prefix: "⚠ Versand überfällig: ", tone: "danger" },
  critical: { prefix: "⏰ Versand bis: ", tone: "warn" },
  soon: { prefix: "⏰ Versand bis: ", tone: "warn" },
  ok: { prefix: "Versand bis: ", tone: "neutral" },
};

/** The marketplace badges of the info card, and the Amazon references line (or null). */
export function marketplaceBadges(order: OrderRecord, now: number): { badges: InfoBadge[]; references: string | null } {
  const amazon = orderWooAmazonMeta(order);
  const badges: InfoBadge[] = [];
  if (amazon) {
    const title = [
      FULFILLMENT_TITLES[amazon.fulfillmentChannel] ?? "Amazon-Auftrag über WooCommerce / WP-Lister",
      amazon.account ? `Konto: ${amazon.account}` : "",
      amazon.amazonOrderId ? `Amazon-Nr.: ${amazon.amazonOrderId}` : "",
    ]
      .filter(Boolean)
      .join("\n");
    badges.push({ text: amazon.fulfillmentLabel, title, tone: "accent" });
    if (amazon.isPrime) badges.push({ text: "⚡ Prime", title: "Amazon Prime", tone: "accent" });
    if (amazon.isBusiness) badges.push({ text: "Business", title: "Amazon Business", tone: "neutral" });
  }
  const deadline = orderVersandBis(order);
  const level = deadline ? versandBisLevel(deadline, now) : null;
  if (deadline && level) {
    const { prefix, tone } = DEADLINE_TEXTS[level];
    const title = amazon ? windowTitle("Amazon Versandfenster", amazon.earliestShipDate, amazon.latestShipDate) : "Versand-Deadline des Marktplatzes";
    badges.push({ text: `${prefix}${fmtDate(deadline.toISOString())}`, title, tone });
  }
  if (amazon?.latestDeliveryDate) {
    badges.push({
      text: `📦 Lieferung bis: ${fmtDate(amazon.latestDeliveryDate.toISOString())}`,
      title: windowTitle("Amazon Zustellfenster", amazon.earliestDeliveryDate, amazon.latestDeliveryDate),
      tone: "neutral",
    });
  }
  const references = amazon
    ? [amazon.amazonOrderId ? `Amazon-Nr. ${amazon.amazonOrderId}` : "", amazon.account ? `Konto: ${amazon.account}` : ""].filter(Boolean).join(" · ")
    : "";
  return { badges, references: references || null };
}
