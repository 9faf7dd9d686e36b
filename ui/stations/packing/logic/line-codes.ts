// Article references of an order line: SKU, codes and the station's own variant id.
import { fieldsOf, readObject } from "./order-record.js";
import { firstNonBlank, trimmedText } from "./order-values.js";

export interface LineSkuInfo {
  /** The warehouse SKU. */
  sku: string;
  /** The Kaufland offer id, "" for other marketplaces. */
  kauflandSku: string;
}

/** For Kaufland the line's `sku` is the offer id; the warehouse SKU sits on the variant. */
export function lineSkuInfo(line: unknown, isKaufland: boolean): LineSkuInfo {
  const fields = fieldsOf(line);
  const lineSku = trimmedText(fields.sku);
  if (!isKaufland) return { sku: lineSku, kauflandSku: "" };
  return { sku: trimmedText(readObject(fields.variant)?.sku), kauflandSku: lineSku };
}

/** The variant reference as the channel delivered it: a station UUID, a remote id, or null. */
export function lineVariantId(line: unknown): string | null {
  const fields = fieldsOf(line);
  return firstNonBlank(fields.variant_id, fields.variantId) || null;
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export function isWmsVariantId(id: unknown): id is string {
  return typeof id === "string" && UUID.test(id.trim());
}

/**
 * The station's variant UUID for the line, or null. Only such an id may go to the variant
 * endpoints; a channel's remote id finds nothing there.
 */
export function wmsVariantId(line: unknown): string | null {
  const raw = lineVariantId(line);
  if (isWmsVariantId(raw)) return raw;
  const annotated = fieldsOf(line)._wmsVariantId;
  return isWmsVariantId(annotated) ? annotated.trim() : null;
}

const CODE_FIELDS = ["sku", "barcode", "ean", "gtin", "variant_barcode"] as const;

/** The scannable codes the line carries, lower-cased. */
export function lineCodes(line: unknown): string[] {
  const fields = fieldsOf(line);
  return CODE_FIELDS.map((field) => trimmedText(fields[field]).toLowerCase()).filter((code) => code !== "");
}
