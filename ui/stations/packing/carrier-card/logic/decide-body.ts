// The request of the shipping profile (POST /api/tenant/shipping/decide): German field names,
// dimensions in centimetres, only what is known. The server derives the zone and the purchase values.
import type { Dims } from "../../logic/line-weight.js";
import { fieldsOf, readList, readObject, type Address, type OrderRecord } from "../../logic/order-record.js";
import { firstNonBlank, numberOf, trimmedText } from "../../logic/order-values.js";
import { primaryShippingMethod } from "../../logic/shipping.js";

export interface DecideInput {
  order: OrderRecord;
  /** The destination country (ISO alpha-2); blank means "DE". */
  land: string | null;
  weightG: number | null;
  dimsMm: Dims | null;
  shopType: string | null;
  /** The organisation of the order's shop, when known. */
  mandant: string | null;
}

const nonNegative = (value: unknown): number | null => {
  const number = numberOf(value);
  return Number.isFinite(number) && number >= 0 ? number : null;
};

/** Cents, halves up (the sum is never negative); the epsilon keeps 1.005 from rounding down through its binary form. */
const toCents = (value: number): number => Math.round((value + Number.EPSILON) * 100) / 100;

/**
 * Σ max(0, price × quantity − discount) over the order lines; any line without a usable quantity,
 * price or discount makes the whole value fall back to `total_price` (else 0). Shipping never counts.
 */
export function goodsValueEur(order: OrderRecord): number {
  const fallback = nonNegative(order.total_price) ?? 0;
  const lines = readList(order.line_items);
  if (lines.length === 0) return fallback;
  let sum = 0;
  for (const line of lines) {
    const fields = fieldsOf(line);
    const quantity = numberOf(fields.quantity);
    const price = nonNegative(fields.price);
    const discount = trimmedText(fields.total_discount) === "" ? 0 : nonNegative(fields.total_discount);
    if (!(Number.isFinite(quantity) && quantity > 0) || price === null || discount === null) return fallback;
    sum += Math.max(0, price * quantity - discount);
  }
  return toCents(sum);
}

const cm = (mm: number): number => Math.round(mm) / 10;

export function buildDecideBody({ order, land, weightG, dimsMm, shopType, mandant }: DecideInput): Record<string, unknown> {
  const body: Record<string, unknown> = { land: firstNonBlank(land, "DE").toUpperCase() };
  if (trimmedText(order.id)) body.order_id = order.id;
  const address = readObject<Address>(order.shipping_address);
  const plz = firstNonBlank(address?.zip, address?.postal_code, address?.plz);
  if (plz) body.plz = plz;
  if (primaryShippingMethod(order.shipping_lines)?.isExpress) body.sendungsart = "express";
  const value = goodsValueEur(order);
  if (value > 0) body.warenwert_eur = value;
  if (weightG !== null && weightG > 0) body.gewicht_g = Math.round(weightG);
  if (dimsMm && dimsMm.lengthMm > 0 && dimsMm.widthMm > 0 && dimsMm.heightMm > 0) {
    body.laenge_cm = cm(dimsMm.lengthMm);
    body.breite_cm = cm(dimsMm.widthMm);
    body.hoehe_cm = cm(dimsMm.heightMm);
  }
  if (shopType) body.shop_type = shopType;
  if (mandant) body.mandant = mandant;
  return body;
}

/** The same request without the three dimensions (asked again for a bag at its flat size). */
export function withoutDims(body: Record<string, unknown>): Record<string, unknown> {
  const { laenge_cm: _l, breite_cm: _b, hoehe_cm: _h, ...rest } = body;
  return rest;
}
