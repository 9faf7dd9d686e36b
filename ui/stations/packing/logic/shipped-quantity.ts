// How much of each order line the recorded shipments already cover.
import { isPackableLineItem, lineMatchKeys, orderedQtyGross, orderedQtyNet, type LineMatchKeys } from "./order-lines.js";
import { type PackageInfo, fieldsOf, readList, readListOrNull, readObject } from "./order-record.js";
import { isBlank, numberOf } from "./order-values.js";

export function parsePackageInfo(value: unknown): PackageInfo | null {
  return readObject<PackageInfo>(value);
}

/** A shipment the server generated that has no stored label yet: nothing has left the house. */
export function isLabelPendingFulfillment(fulfillment: unknown): boolean {
  const fields = fieldsOf(fulfillment);
  return parsePackageInfo(fields.package_info)?.label_required === true && isBlank(fields.label_data);
}

function shippedEntries(fulfillment: unknown): unknown[] {
  const fields = fieldsOf(fulfillment);
  return [...readList(parsePackageInfo(fields.package_info)?.products), ...readList(fields.line_items)];
}

function entryQuantity(entry: unknown): number {
  const fields = fieldsOf(entry);
  const quantity = numberOf(fields.quantity ?? fields.qty);
  return Number.isNaN(quantity) ? 0 : quantity;
}

/**
 * The lines an entry may fill: those sharing its strongest shared key, in line order. Titles are
 * no identity ("Default Title" is common): they join only an entry and lines that both have no
 * article key at all (custom items).
 */
function matchingLines(entry: LineMatchKeys, lines: readonly LineMatchKeys[]): number[] {
  const byArticle = entry.article.length > 0;
  const entryKeys = byArticle ? entry.article : entry.title;
  const ranks = lines.map((line) => {
    if (!byArticle && line.article.length > 0) return -1;
    const lineKeys = byArticle ? line.article : line.title;
    return entryKeys.findIndex((key) => lineKeys.includes(key));
  });
  const strongest = Math.min(...ranks.filter((rank) => rank >= 0));
  return ranks.flatMap((rank, index) => (rank === strongest ? [index] : []));
}

/**
 * Shipped quantity per order line, index-aligned with `lines` and capped at the ordered quantity.
 *
 * Several lines can share a key (the same article ordered twice, e.g. with different prices), so a
 * shipped entry fills the lines sharing its strongest key one after the other up to their net
 * quantity instead of crediting everything to the first; only what exceeds them all stays on the
 * first of them, where the cap absorbs it. Nothing spills over to lines matched by a weaker key.
 */
export function shippedQtyByLine(lines: readonly unknown[], fulfillments: readonly unknown[]): number[] {
  const lineKeys = lines.map((line) => lineMatchKeys(line));
  const room = lines.map((line) => orderedQtyNet(line));
  const shipped = lines.map(() => 0);

  for (const fulfillment of fulfillments) {
    if (isLabelPendingFulfillment(fulfillment)) continue;
    for (const entry of shippedEntries(fulfillment)) {
      let quantity = entryQuantity(entry);
      if (quantity <= 0) continue;
      const matches = matchingLines(lineMatchKeys(entry), lineKeys);
      if (matches.length === 0) continue;
      for (const index of matches) {
        const share = Math.min(quantity, Math.max(0, room[index] - shipped[index]));
        shipped[index] += share;
        quantity -= share;
      }
      shipped[matches[0]] += quantity;
    }
  }
  return lines.map((line, index) => Math.min(orderedQtyGross(line), shipped[index]));
}

/**
 * Whether any packable line still waits for goods. Line data that cannot be read counts as open:
 * hiding an order the station cannot judge would lose it from the queue.
 */
export function hasOpenLineItem(lineItems: unknown, fulfillments: unknown, shopType: unknown): boolean {
  const lines = readListOrNull(lineItems);
  if (!lines) return true;
  const packable = lines.filter((line) => isPackableLineItem(line, shopType));
  if (packable.length === 0) return false;
  const shipped = shippedQtyByLine(packable, readList(fulfillments));
  return packable.some((line, index) => orderedQtyNet(line) > shipped[index]);
}
