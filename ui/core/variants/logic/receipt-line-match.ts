// Which lines of a goods receipt a scanned code belongs to. A line bound to a variant matches by
// that variant's own codes; only when no bound line matches does the resolved variant decide, and
// a free SKU can bind only a line that has no variant yet.
import { codeMatchesAny, normalizeCode } from "./variant-record.js";

export interface ReceiptLineItem {
  variantId?: string | null;
  variantSku?: string | null;
  /** A free SKU of a line not bound to a variant. */
  sku?: string | null;
  [field: string]: unknown;
}

export interface VariantIdentityRef {
  id: string;
  sku?: string | null;
  barcodes: string[];
  [field: string]: unknown;
}

export interface ReceiptLine {
  li: ReceiptLineItem;
  manualVariantId?: string | null;
  scannedVariantId?: string | null;
  resolvedVariantId?: string | null;
  hydratedVariant?: VariantIdentityRef | null;
  [field: string]: unknown;
}

function idText(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

function matchesDirectly(line: ReceiptLine, code: string): boolean {
  const orderedId = idText(line.li?.variantId);
  const expectedId = orderedId || idText(line.manualVariantId) || idText(line.scannedVariantId);
  const identity = line.hydratedVariant;
  if (expectedId === "" || !identity || identity.id !== expectedId || !Array.isArray(identity.barcodes)) return false;
  const orderedSku = normalizeCode(line.li?.variantSku);
  if (orderedId !== "" && orderedSku !== "" && normalizeCode(identity.sku) !== orderedSku) return false;
  return codeMatchesAny(code, [identity.sku, ...identity.barcodes]);
}

function matchesResolved(line: ReceiptLine, resolved: VariantIdentityRef): boolean {
  const orderedId = idText(line.li?.variantId);
  if (orderedId !== "") return orderedId === resolved.id;
  const chosenId = idText(line.manualVariantId) || idText(line.scannedVariantId);
  if (chosenId !== "") return chosenId === resolved.id;
  const freeSku = normalizeCode(line.li?.sku);
  return freeSku !== "" && freeSku === normalizeCode(resolved.sku);
}

export function pickReceiptLineMatches<T extends ReceiptLine>(lines: readonly T[], code: string, resolved?: VariantIdentityRef | null): T[] {
  if (normalizeCode(code) === "") return [];
  const direct = lines.filter((line) => matchesDirectly(line, code));
  if (direct.length > 0) return direct;
  if (!resolved || idText(resolved.id) === "" || !Array.isArray(resolved.barcodes)) return [];
  return lines.filter((line) => matchesResolved(line, resolved));
}
