// Which pack line is which across a reload of the order: a saved count belongs to an article, not
// to a row number, so a line cancelled, added or moved on the server meanwhile never takes over
// another line's count.
import { lineKey } from "../../logic/order-lines.js";
import type { PackLine } from "../../logic/pack-lines.js";
import { trimmedText } from "../../logic/order-values.js";

/** The line's own identity: the order line's key; a set component by its set and its product. */
function baseKey(line: PackLine): string {
  if (line._setComponentOf !== undefined) return `c:${line._setComponentOf}/${trimmedText(line.li.product_id) || lineKey(line.li)}`;
  return `${line.isSetParent ? "s" : "l"}:${lineKey(line.li)}`;
}

/** One key per line, index-aligned; equal keys (the same article twice) are told apart by their occurrence. */
export function packLineKeys(lines: readonly PackLine[]): string[] {
  const seen = new Map<string, number>();
  return lines.map((line) => {
    const key = baseKey(line);
    const occurrence = seen.get(key) ?? 0;
    seen.set(key, occurrence + 1);
    return `${key}#${occurrence}`;
  });
}
