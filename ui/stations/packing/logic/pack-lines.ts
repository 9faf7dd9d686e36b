// The checklist of one order at the packing table: one pack line per packable order line, with
// what was ordered, what earlier shipments already took, and what this label ships.
import type { LineItem, OrderRecord } from "./order-record.js";
import { isPlainObject, readList } from "./order-record.js";
import { isPackableLineItem, orderedQtyNet } from "./order-lines.js";
import { orderShopType } from "./order-shippable.js";
import { shippedQtyByLine } from "./shipped-quantity.js";

/** A variant scanned for a component that accepts any variant of its product. */
export interface ScannedVariant {
  variantId: string;
  sku: string;
}

export interface PackLine {
  /** The order line, with the station's annotations `_wmsVariantId` and `_wmsProductTitle`. */
  li: LineItem;
  ordered: number;
  /** Already shipped, at most `ordered`. */
  shipped: number;
  open: number;
  /** What this label ships: the open rest, or all of it again for a re-selected shipped line. */
  want: number;
  selected: boolean;
  packed: number;
  /** A set's header row: shown, never selected, counted nowhere. */
  isSetParent?: boolean;
  /** The set product a component belongs to. */
  _setComponentOf?: string;
  _setTitle?: string;
  /** The product whose every variant a component accepts (its variant choice was ambiguous). */
  _componentProductId?: string;
  /** false for a component that cannot be scanned (no variant, nested set). */
  _scannable?: boolean;
  /** Why a component cannot be checked by scan; such a line is an open point of the finish. */
  _uncheckable?: "no-variant" | "nested-set";
  /** The variants actually scanned for an ambiguous component, in scan order. */
  _scannedVariants?: ScannedVariant[];
}

/** `want` as a fresh line has it. */
export function wantOf(ordered: number, open: number): number {
  return open > 0 ? open : ordered;
}

/** The pack lines of an order; lines with nothing ordered or nothing to ship are dropped. */
export function buildLines(order: OrderRecord): PackLine[] {
  const shopType = orderShopType(order);
  const lines = readList(order.line_items).filter(
    (line): line is LineItem => isPlainObject(line) && orderedQtyNet(line) > 0 && isPackableLineItem(line, shopType),
  );
  const shippedByLine = shippedQtyByLine(lines, readList(order.fulfillments));
  return lines.map((li, index) => {
    const ordered = orderedQtyNet(li);
    const shipped = Math.min(ordered, shippedByLine[index]);
    const open = Math.max(0, ordered - shipped);
    return { li, ordered, shipped, open, want: wantOf(ordered, open), selected: open > 0, packed: 0 };
  });
}

/** Read-only view: every line shows what was ordered and how much of it has left. */
export function readOnlyLines(lines: readonly PackLine[]): PackLine[] {
  return lines.map((line) => (line.isSetParent ? line : { ...line, selected: true, want: line.ordered, packed: Math.min(line.shipped, line.ordered) }));
}

/** The lines this label ships: selected and not a set header. */
export function selectedLines(lines: readonly PackLine[]): PackLine[] {
  return lines.filter((line) => line.selected && !line.isSetParent);
}

export function isLineComplete(line: PackLine): boolean {
  return line.packed >= line.want;
}

/** At least one selected line, and every selected line packed to its want. */
export function allPacked(lines: readonly PackLine[]): boolean {
  const selected = selectedLines(lines);
  return selected.length > 0 && selected.every(isLineComplete);
}

export interface PackProgress {
  packed: number;
  total: number;
  /** Whole per cent. */
  pct: number;
  /** Units still to pack. */
  rest: number;
}

/** Units over the selected lines; a line counts at most its want. */
export function packProgress(lines: readonly PackLine[]): PackProgress {
  let packed = 0;
  let total = 0;
  for (const line of selectedLines(lines)) {
    total += line.want;
    packed += Math.min(line.packed, line.want);
  }
  return { packed, total, pct: total > 0 ? Math.round((packed / total) * 100) : 0, rest: total - packed };
}

/** Units shipped earlier over the lines that are not set headers. */
export function shippedUnits(lines: readonly PackLine[]): number {
  return lines.reduce((sum, line) => sum + (line.isSetParent ? 0 : line.shipped), 0);
}

/** Whether the packer has counted anything yet (leaving then asks first). */
export function hasPackProgress(lines: readonly PackLine[]): boolean {
  return lines.some((line) => !line.isSetParent && line.packed > 0);
}
