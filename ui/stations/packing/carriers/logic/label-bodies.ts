// Bodies of the server's generic label contract (snake case, millimetres, kilograms): the plain
// one for carriers without a module, and the Pakajo, GLS and Jumingo variants.
import { numberOf, trimmedText } from "../../logic/order-values.js";
import type { PackContext } from "./carrier-types.js";
import { dimensionsMm, gramsToKg, type DimensionsMm } from "./units.js";

export interface GenericLabelBody {
  carrier_code: string;
  credential_id: string;
  /** Top level: the server books the stock out of this warehouse (`warehouseId` would be ignored). */
  warehouse_id?: string;
  weight_kg?: number;
  dimensions?: DimensionsMm;
  carrier_service?: string;
  shipping_product_id?: number;
  produktcode?: number;
  gls_services?: string[];
}

/** Carrier, account, warehouse (when resolved) and weight (when > 0); dimensions only where the carrier sends them. */
function baseBody(carrierCode: string, context: PackContext, warehouseId: string | null, withDimensions: boolean): GenericLabelBody {
  const body: GenericLabelBody = { carrier_code: carrierCode, credential_id: context.credential.id };
  if (warehouseId) body.warehouse_id = warehouseId;
  const weightKg = gramsToKg(context.weightG);
  if (weightKg > 0) body.weight_kg = weightKg;
  const dimensions = withDimensions ? dimensionsMm(context.dimensions) : null;
  if (dimensions) body.dimensions = dimensions;
  return body;
}

export function buildGenericBody(carrierCode: string, context: PackContext, warehouseId: string | null): GenericLabelBody {
  return baseBody(carrierCode, context, warehouseId, false);
}

/** A tariff id: a whole number > 0 ("0", "abc" and "" are none). */
export function pakajoTariffId(service: unknown): number | null {
  const text = trimmedText(service);
  return /^\d+$/.test(text) && Number(text) > 0 ? Number(text) : null;
}

/** The category as a number ≥ 0, else null. */
export function pakajoCategory(produktcode: unknown): number | null {
  const value = numberOf(produktcode);
  return Number.isFinite(value) && value >= 0 ? value : null;
}

/**
 * The category is always sent ("Alle Produkte" = 0 without one): only with it does the server
 * choose a product itself; without it and without a tariff Pakajo books a shipment without label.
 */
export function buildPakajoBody(context: PackContext, warehouseId: string | null): GenericLabelBody {
  const body = baseBody("pakajo", context, warehouseId, true);
  const tariffId = pakajoTariffId(context.service);
  if (tariffId !== null) body.shipping_product_id = tariffId;
  body.produktcode = pakajoCategory(context.produktcode) ?? 0;
  return body;
}

/**
 * GLS bills by the depot's own measurement and the server drops the dimensions, but they are sent
 * like DHL's; the extra services are sent although the server's current schema ignores them.
 */
export function buildGlsBody(context: PackContext, warehouseId: string | null): GenericLabelBody {
  const body = baseBody("gls", context, warehouseId, true);
  const product = trimmedText(context.service);
  if (product) body.carrier_service = product;
  const services = (context.extraServices ?? []).map(trimmedText).filter((code) => code !== "");
  if (services.length > 0) body.gls_services = services;
  return body;
}

export function buildJumingoBody(context: PackContext, warehouseId: string | null): GenericLabelBody {
  return baseBody("jumingo", context, warehouseId, true);
}
