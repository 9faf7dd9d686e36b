// Which pack lines a scanned code hits, and what the scan means for the order. A line linked to a
// station variant is matched by that variant only, so a stale code on the line never counts.
import { lineCodes, lineVariantId, wmsVariantId } from "./line-codes.js";
import type { PackLine } from "./pack-lines.js";
import { textOf, trimmedText } from "./order-values.js";

function sameId(a: unknown, b: unknown): boolean {
  const left = trimmedText(a).toLowerCase();
  return left !== "" && left === trimmedText(b).toLowerCase();
}

/**
 * With a resolved variant and a linked line: the ids decide alone. Otherwise the code is one of
 * the line's codes, or the resolved variant is the line's raw variant reference.
 */
export function lineMatchesScan(line: PackLine, code: string, variantId: string | null): boolean {
  const linked = wmsVariantId(line.li);
  if (variantId && linked) return sameId(variantId, linked);
  const wanted = code.trim().toLowerCase();
  if (wanted !== "" && lineCodes(line.li).includes(wanted)) return true;
  return variantId !== null && sameId(variantId, lineVariantId(line.li));
}

/** A bundle component that accepts any variant of its product, hit by a variant of that product. */
export function lineMatchesComponentScan(line: PackLine, productId: string | null): boolean {
  return line._componentProductId !== undefined && productId !== null && textOf(productId).trim() === line._componentProductId;
}

/**
 * The lines a scan hits, unselected ones included (the classification decides). A scan that
 * resolved to no variant never hits a linked line: only unlinked marketplace lines may still be
 * packed by their own codes.
 */
export function trefferZeilen(lines: readonly PackLine[], code: string, variantId: string | null, productId: string | null = null): PackLine[] {
  if (code.trim() === "") return [];
  return lines.filter((line) => {
    if (!variantId && wmsVariantId(line.li)) return false;
    return lineMatchesScan(line, code, variantId) || lineMatchesComponentScan(line, productId);
  });
}

export type ScanClass = "packen" | "vollstaendig" | "nicht-gewaehlt" | "fremd";

function countsForScan(line: PackLine): boolean {
  return !line.isSetParent && typeof line.want === "number" && line.want > 0 && typeof line.packed === "number";
}

/** Pack when a selected hit still has room; else a double scan, an unselected line, or a foreign article. */
export function klassifiziereArtikelScan(hits: readonly PackLine[]): ScanClass {
  const relevant = hits.filter(countsForScan);
  if (relevant.some((line) => line.selected && line.packed < line.want)) return "packen";
  if (relevant.some((line) => line.packed >= line.want)) return "vollstaendig";
  if (relevant.some((line) => !line.selected)) return "nicht-gewaehlt";
  return "fremd";
}

/** Whether a scan found no line it can pack, so the product of the scanned variant is worth asking. */
export function needsProductLookup(hits: readonly PackLine[]): boolean {
  return !hits.some((line) => line.selected && !line.isSetParent && line.packed < line.want);
}

/** The codes and station variants of a checklist's selected lines, lower-cased. */
interface KnownCodes {
  codes: ReadonlySet<string>;
  variantIds: ReadonlySet<string>;
}

// The scan field asks after every key; a checklist (replaced, never changed) is indexed once.
const knownCodesOf = new WeakMap<readonly PackLine[], KnownCodes>();

function knownCodes(lines: readonly PackLine[]): KnownCodes {
  let known = knownCodesOf.get(lines);
  if (!known) {
    const selected = lines.filter((line) => line.selected && !line.isSetParent);
    known = {
      codes: new Set(selected.flatMap((line) => lineCodes(line.li))),
      variantIds: new Set(selected.map((line) => trimmedText(wmsVariantId(line.li)).toLowerCase()).filter((id) => id !== "")),
    };
    knownCodesOf.set(lines, known);
  }
  return known;
}

/**
 * Codes the scan field processes at once, without waiting for the typing pause: a selected
 * line's own code, or a code already known to stand for a selected line's variant.
 */
export function isKnownCode(lines: readonly PackLine[], code: string, cachedVariantId: string | null): boolean {
  const wanted = code.trim().toLowerCase();
  if (wanted === "") return false;
  const known = knownCodes(lines);
  const variantId = trimmedText(cachedVariantId).toLowerCase();
  return known.codes.has(wanted) || (variantId !== "" && known.variantIds.has(variantId));
}
