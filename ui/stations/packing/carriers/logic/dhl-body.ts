// The DHL label contract's body (also the body of its address dry run) and the dry run's answer.
import { isRecord } from "../../../../core/records.js";
import { isPackableLineItem } from "../../logic/order-lines.js";
import { orderShopType } from "../../logic/order-shippable.js";
import type { LineItem } from "../../logic/order-record.js";
import { firstNonBlank, numberOf, trimmedText } from "../../logic/order-values.js";
import type { AddressValidation, PackContext } from "./carrier-types.js";
import { DHL_DEFAULT_SERVICE } from "./dhl-products.js";
import { dimensionsCm, lineQty, parseLineItems, type DimensionsCm } from "./units.js";

/** A 4 × 6 inch (103 × 150 mm) layout for thermal printers; without it DHL falls back to A4. */
export const DHL_ZPL_PRINT_FORMAT = "910-300-400";

export interface DhlProduct {
  title: string;
  quantity: number;
  /** Unit weight in grams. */
  weight?: number;
  price?: number;
  sku?: string;
  /** The server matches shipped quantities to order lines by it and by SKU. */
  variant_id?: string;
}

export interface DhlPackage {
  products: DhlProduct[];
  /** Grams. */
  weight?: number;
  dimensions?: DimensionsCm;
}

export interface DhlBody {
  selectedWarehouse: { id: string };
  packagesWithProducts: [DhlPackage];
  labelSettings: { serviceType: string; includeReturnLabel: boolean; docFormat: "ZPL2" | "PDF"; printFormat?: string };
  confirmStockIssues: true;
}

const positiveNumber = (...values: unknown[]): number | undefined => values.map(numberOf).find((value) => Number.isFinite(value) && value > 0) ?? undefined;

function productOf(line: LineItem): DhlProduct {
  const product: DhlProduct = { title: firstNonBlank(line.title, line.name, line.sku) || "Artikel", quantity: lineQty(line) };
  const weight = positiveNumber(line.weight, line.grams);
  if (weight !== undefined) product.weight = weight;
  const price = positiveNumber(line.price, line.unit_price);
  if (price !== undefined) product.price = price;
  const sku = trimmedText(line.sku);
  if (sku) product.sku = sku;
  const variantId = firstNonBlank(line.variant_id, line.variantId);
  if (variantId) product.variant_id = variantId;
  return product;
}

/** The parcel's products: the selected lines (else all order lines), packable ones only. */
export function buildProducts(context: Pick<PackContext, "order" | "lineItems" | "shopType">): DhlProduct[] {
  const shopType = trimmedText(context.shopType) || orderShopType(context.order);
  const lines = context.lineItems ?? parseLineItems(context.order);
  return lines.filter((line) => isPackableLineItem(line, shopType)).map(productOf);
}

/**
 * `confirmStockIssues`: the packer holds the goods, so a stock problem the server finds must not
 * block the label; the server creates it and flags the order for a later stock correction.
 */
export function buildDhlBody(context: PackContext, warehouseId: string): DhlBody {
  const parcel: DhlPackage = { products: buildProducts(context) };
  const grams = context.weightG ?? 0;
  if (grams > 0) parcel.weight = Math.round(grams);
  const dimensions = dimensionsCm(context.dimensions);
  if (dimensions) parcel.dimensions = dimensions;
  const zpl = context.labelFormat === "zpl2";
  return {
    selectedWarehouse: { id: warehouseId },
    packagesWithProducts: [parcel],
    labelSettings: {
      serviceType: trimmedText(context.service) || DHL_DEFAULT_SERVICE,
      includeReturnLabel: context.includeReturnLabel === true,
      docFormat: zpl ? "ZPL2" : "PDF",
      ...(zpl ? { printFormat: DHL_ZPL_PRINT_FORMAT } : {}),
    },
    confirmStockIssues: true,
  };
}

export const DHL_VALIDATION_PROVIDER = "dhl-parcel-de";

/** The dry run's answer (its `data`, or the answer itself). */
export function readDhlValidation(answer: unknown): AddressValidation {
  const fields = isRecord(answer) ? (isRecord(answer.data) ? answer.data : answer) : {};
  const messages = Array.isArray(fields.messages) ? fields.messages.map((message) => trimmedText(message)).filter((text) => text !== "") : [];
  return { valid: fields.valid === true, messages, provider: trimmedText(fields.provider) || DHL_VALIDATION_PROVIDER };
}
