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
