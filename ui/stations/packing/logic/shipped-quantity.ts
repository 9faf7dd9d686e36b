// How much of each order line the recorded shipments already cover.
import { isPackableLineItem, lineMatchKeys, orderedQtyGross, orderedQtyNet } from "./order-lines.js";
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
 * Lines that share a key with the entry, the ones matched by its strongest key first (a shipped
 * line id beats a shared SKU), then in line order.
 */
function matchingLines(entryKeys: readonly string[], lineKeys: readonly Set<string>[]): number[] {
  const ranked: { index: number; rank: number }[] = [];
  lineKeys.forEach((keys, index) => {
    const rank = entryKeys.findIndex((key) => keys.has(key));
    if (rank >= 0) ranked.push({ index, rank });
  });
  ranked.sort((a, b) => a.rank - b.rank || a.index - b.index);
  return ranked.map(({ index }) => index);
}

/**
 * Shipped quantity per order line, index-aligned with `lines` and capped at the ordered quantity.
 *
 * Several lines can share a key (the same article ordered twice, e.g. with different prices), so a
 * shipped entry fills its matching lines one after the other up to their net quantity instead of
 * crediting everything to the first; only what exceeds them all stays on the first match.
 */
export function shippedQtyByLine(lines: readonly unknown[], fulfillments: readonly unknown[]): number[] {
  const lineKeys = lines.map((line) => new Set(lineMatchKeys(line)));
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
