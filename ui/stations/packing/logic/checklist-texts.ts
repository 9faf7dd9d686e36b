// The texts above the checklist: progress, what the scanner expects next, the last scan.
import { isScannableLine } from "./manual-count.js";
import { packProgress, shippedUnits, type PackLine } from "./pack-lines.js";
import { productDisplayTitle } from "./product-title.js";
import { firstNonBlank } from "./order-values.js";

export function progressText(lines: readonly PackLine[]): string {
  const { packed, total, pct } = packProgress(lines);
  const shipped = shippedUnits(lines);
  return `Fortschritt ${packed}/${total} (${pct}%)${shipped > 0 ? ` · ${shipped} bereits versendet` : ""}`;
}

/** SKU, else barcode, else title of the first selected, scannable, incomplete line. */
export function nextExpectedText(lines: readonly PackLine[]): string {
  const next = lines.find((line) => line.selected && isScannableLine(line) && line.packed < line.want);
  if (!next) return "Als Nächstes erwartet: nichts mehr";
  const shown = firstNonBlank(next.li.sku, next.li.barcode) || productDisplayTitle(next.li);
  return `Als Nächstes erwartet: ${shown}`;
}

/** null before the first scan: the line is not shown then. */
export function lastScanText(code: string | null): string | null {
  return code && code.trim() ? `Letzter Scan: ${code.trim()}` : null;
}

/** The quantity column: "{packed}/{want}", or "—" for lines that are not counted. */
export function quantityText(line: PackLine): string {
  return line.selected && isScannableLine(line) ? `${line.packed}/${line.want}` : "—";
}

const EAN_SHOWN = 6;

/** The EAN line: the primary barcode first, then the variant's other barcodes; at most 6 and "+{n}". */
export function eanLineText(primary: string, barcodes: readonly string[]): string {
  const all = [primary, ...barcodes].map((code) => code.trim()).filter((code, i, list) => code !== "" && list.indexOf(code) === i);
  if (all.length === 0) return "EAN -";
  const rest = all.length - EAN_SHOWN;
  return `EAN ${all.slice(0, EAN_SHOWN).join(", ")}${rest > 0 ? ` +${rest}` : ""}`;
}

/** The badges beside a line's title. */
export function lineBadges(line: PackLine): string[] {
  const badges: string[] = [];
  if (line.isSetParent) badges.push("Set");
  if (line._scannable === false) badges.push("nicht scannbar");
  if (line._componentProductId !== undefined) badges.push("beliebige Variante");
  if (line.shipped > 0) badges.push(`✓ ${line.shipped} versendet`);
  return badges;
}
