// Pakajo's tariff list: the query of GET /api/carrier-shipping-options and its options mapped to
// the station's service options.
import { isRecord } from "../../../../core/records.js";
import { isFlag, numberOf, trimmedText } from "../../logic/order-values.js";
import type { PackContext, ServiceOption } from "./carrier-types.js";
import { pakajoDestinationIso3 } from "./destination.js";
import { pakajoCategory } from "./label-bodies.js";
import { dimensionsMm, type DimensionsMm } from "./units.js";

export const TARIFF_WEIGHT_REQUIRED = "Für die Tarifabfrage wird ein Ist-Gewicht (g) benötigt.";

export type PakajoOptionsQuery = {
  carrier_code: "pakajo";
  credential_id: string;
  country_iso3: string;
  weight_g: number;
  shop_type?: string;
  produktcode?: number;
} & Partial<DimensionsMm>;

/** Needs a weight > 0 and a readable destination country (both refused with the station's texts). */
export function buildPakajoOptionsQuery(context: PackContext): PakajoOptionsQuery {
  const grams = context.weightG ?? 0;
  if (!(grams > 0)) throw new Error(TARIFF_WEIGHT_REQUIRED);
  const query: PakajoOptionsQuery = {
    carrier_code: "pakajo",
    credential_id: context.credential.id,
    country_iso3: pakajoDestinationIso3(context.order),
    weight_g: Math.max(1, Math.round(grams)),
    ...dimensionsMm(context.dimensions),
  };
  const shopType = trimmedText(context.shopType);
  if (shopType) query.shop_type = shopType;
  const category = pakajoCategory(context.produktcode);
  if (category !== null) query.produktcode = category;
  return query;
}

function numberOrNull(value: unknown): number | null {
  const number = numberOf(value);
  return Number.isFinite(number) ? number : null;
}

/** One tariff of the server's list; transit days from the priority values, else the economy ones. */
export function toServiceOption(raw: unknown): ServiceOption {
  const entry = isRecord(raw) ? raw : {};
  return {
    id: trimmedText(entry.id ?? entry.id_versandprodukt),
    name: trimmedText(entry.name),
    price: numberOrNull(entry.price),
    currency: trimmedText(entry.currency) || null,
    tracking: isFlag(entry.tracking),
    carrier: trimmedText(entry.carrier) || null,
    insured: isFlag(entry.insured),
    insuranceAmount: numberOrNull(entry.insuranceAmount),
    signature: isFlag(entry.signature),
    transitFrom: numberOrNull(entry.transitPrioFrom) ?? numberOrNull(entry.transitEcoFrom),
    transitTo: numberOrNull(entry.transitPrioTo) ?? numberOrNull(entry.transitEcoTo),
  };
}

/** `data.options` of the answer; none → an empty list. */
export function readServiceOptions(answer: unknown): ServiceOption[] {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : {};
  return Array.isArray(data.options) ? data.options.map(toServiceOption) : [];
}
