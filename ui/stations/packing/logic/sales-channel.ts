// The sales channel behind a Shopify shop: marketplaces that feed their orders into Shopify leave
// their mark in tags and note attributes.
import { logoSrc } from "./logo-assets.js";
import { orderShopType } from "./order-shippable.js";
import { type OrderRecord, fieldsOf, parseJson, readList } from "./order-record.js";
import { trimmedText } from "./order-values.js";

export type SalesChannelKey = "temu" | "tiktok" | "fressnapf" | "shopapotheke" | "docmorris";

export interface SalesChannelInfo {
  label: string;
  file: string;
  wide: boolean;
}

export const SALES_CHANNELS: Readonly<Record<SalesChannelKey, SalesChannelInfo>> = {
  temu: { label: "TEMU", file: "temu.svg", wide: true },
  tiktok: { label: "TikTok", file: "tiktok.svg", wide: false },
  fressnapf: { label: "Fressnapf", file: "fressnapf.svg", wide: true },
  shopapotheke: { label: "Shop Apotheke", file: "shop-apotheke.svg", wide: true },
  docmorris: { label: "DocMorris", file: "docmorris.svg", wide: true },
};

export interface SalesChannel {
  key: SalesChannelKey;
  label: string;
  src: string;
  wide: boolean;
  externalNumber: string | null;
  /** The order carries contradicting origin marks and must be checked. */
  conflict: boolean;
}

/** Tags as a list: a JSON list, a list, or a comma-separated string; trimmed, empties dropped. */
export function orderTags(tags: unknown): string[] {
  let list: unknown[];
  if (Array.isArray(tags)) list = tags;
  else if (typeof tags === "string") {
    const parsed = parseJson(tags);
    list = Array.isArray(parsed) ? parsed : tags.split(",");
  } else list = [];
  return list.map(trimmedText).filter((tag) => tag !== "");
}

const TIKTOK_TAG = "TikTokOrderID:";
const FRESSNAPF_ORIGIN = "DE - Fressnapf Tiernahrungs GmbH";
const SHOP_APOTHEKE_ORIGIN = "Shop Apotheke";
const ORIGINS: ReadonlyMap<string, SalesChannelKey> = new Map([
  [FRESSNAPF_ORIGIN, "fressnapf"],
  [SHOP_APOTHEKE_ORIGIN, "shopapotheke"],
]);

interface Hit {
  key: SalesChannelKey;
  externalNumber: string;
  conflict: boolean;
}

function distinct(values: readonly string[]): string[] {
  return [...new Set(values.filter((value) => value !== ""))];
}

/** Looks up note attributes by exact name; remembers whether any name had contradicting values. */
function attributeReader(noteAttributes: unknown) {
  const attributes = readList(noteAttributes).map(fieldsOf);
  let conflict = false;
  const lookup = (name: string): string => {
    const values = distinct(attributes.filter((a) => a.name === name).map((a) => trimmedText(a.value)));
    if (values.length > 1) conflict = true;
    return values.length === 1 ? values[0] : "";
  };
  return { lookup, hasConflict: () => conflict };
}

function originHit(tags: readonly string[], attribute: (name: string) => string): Hit | null {
  const placedFrom = attribute("Order placed from");
  const tenantId = attribute("Tenant_id");
  const originTags = tags.filter((tag) => ORIGINS.has(tag));
  const origin = placedFrom || tenantId || originTags[0] || "";
  const key = ORIGINS.get(origin);
  if (!key) return null;
  const signals = distinct([placedFrom, tenantId, ...originTags]);
  return { key, externalNumber: attribute("Order_id"), conflict: signals.length > 1 };
}

/** The marketplace behind a Shopify order, or null for other shops and plain Shopify orders. */
export function orderSalesChannel(order: OrderRecord): SalesChannel | null {
  if (orderShopType(order).toLowerCase() !== "shopify") return null;
  const tags = orderTags(order.tags);
  const attributes = attributeReader(order.note_attributes);
  const hits: Hit[] = [];

  const temuNumber = attributes.lookup("PARENT_ORDER_SN");
  if (temuNumber) hits.push({ key: "temu", externalNumber: temuNumber, conflict: false });

  const tiktokNumbers = tags.filter((tag) => tag.startsWith(TIKTOK_TAG)).map((tag) => tag.slice(TIKTOK_TAG.length).trim());
  if (tiktokNumbers.length > 0) {
    hits.push({ key: "tiktok", externalNumber: tiktokNumbers[0], conflict: new Set(tiktokNumbers).size > 1 });
  }

  const origin = originHit(tags, attributes.lookup);
  if (origin) hits.push(origin);

  if (tags.includes("DocMorris")) hits.push({ key: "docmorris", externalNumber: trimmedText(order.order_number), conflict: false });

  const [hit] = hits;
  if (!hit) return null;
  const channel = SALES_CHANNELS[hit.key];
  return {
    key: hit.key,
    label: channel.label,
    src: logoSrc(channel.file),
    wide: channel.wide,
    externalNumber: hit.externalNumber || null,
    conflict: hits.length > 1 || hit.conflict || attributes.hasConflict(),
  };
}
