// Units and order parts as the carrier contracts want them: kilograms and centimetres from the
// station's grams and millimetres, line quantities, and the order's nested fields in either shape.
import type { Dims } from "../../logic/line-weight.js";
import { readList, readObject, type Address, type LineItem, type OrderRecord } from "../../logic/order-record.js";
import { numberOf } from "../../logic/order-values.js";

/** Grams → kilograms with 3 decimals; 0 for a missing or non-positive weight (the field is then left out). */
export function gramsToKg(grams: number | null | undefined): number {
  return typeof grams === "number" && grams > 0 ? Math.round(grams) / 1000 : 0;
}

/** Millimetres → centimetres with 1 decimal; 0 for a missing or non-positive length. */
export function mmToCm(mm: number | null | undefined): number {
  return typeof mm === "number" && mm > 0 ? Math.round(mm) / 10 : 0;
}

export interface DimensionsMm {
  length_mm: number;
  width_mm: number;
  height_mm: number;
}

export interface DimensionsCm {
  length: number;
  width: number;
  height: number;
}

const positive = (value: unknown): value is number => typeof value === "number" && value > 0;

/** All three edges > 0 → the millimetres as they are; else none. */
export function dimensionsMm(dims: Dims | null | undefined): DimensionsMm | null {
  if (!dims || !positive(dims.lengthMm) || !positive(dims.widthMm) || !positive(dims.heightMm)) return null;
  return { length_mm: dims.lengthMm, width_mm: dims.widthMm, height_mm: dims.heightMm };
}

/** All three edges in centimetres and > 0; else none. */
export function dimensionsCm(dims: Dims | null | undefined): DimensionsCm | null {
  if (!dims) return null;
  const cm = { length: mmToCm(dims.lengthMm), width: mmToCm(dims.widthMm), height: mmToCm(dims.heightMm) };
  return cm.length > 0 && cm.width > 0 && cm.height > 0 ? cm : null;
}

/** `quantity`, else `qty`, else 1; at least 1. */
export function lineQty(line: Pick<LineItem, "quantity" | "qty">): number {
  const stated = numberOf(line.quantity ?? line.qty);
  return Number.isFinite(stated) ? Math.max(1, stated) : 1;
}

export function parseLineItems(order: Pick<OrderRecord, "line_items">): LineItem[] {
  return readList(order.line_items) as LineItem[];
}

export function parseShippingAddress(order: Pick<OrderRecord, "shipping_address">): Address | null {
  return readObject<Address>(order.shipping_address);
}
