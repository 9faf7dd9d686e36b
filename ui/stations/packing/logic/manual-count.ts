// Counting by hand on a pack line: the check box, "−", "+1" and "✓ alle". Components that cannot
// be scanned cannot be counted either; their open point is settled by an override instead.
import type { PackLine } from "./pack-lines.js";

export interface CountControls {
  /** Whether the line has the check box at all. */
  checkbox: boolean;
  minus: boolean;
  plus: boolean;
  all: boolean;
}

export function isScannableLine(line: PackLine): boolean {
  return !line.isSetParent && line._scannable !== false;
}

export function countControls(line: PackLine): CountControls {
  const active = isScannableLine(line) && line.selected;
  return {
    checkbox: isScannableLine(line),
    minus: active && line.packed > 0,
    plus: active && line.packed < line.want,
    all: active && line.packed < line.want,
  };
}

export type CountAction = "minus" | "plus" | "all";

/** The lines after a count button; a disabled action returns the same list. */
export function applyCount(lines: readonly PackLine[], index: number, action: CountAction): readonly PackLine[] {
  const line = lines[index];
  if (!line || !countControls(line)[action]) return lines;
  const packed = action === "minus" ? line.packed - 1 : action === "plus" ? line.packed + 1 : line.want;
  return lines.map((entry, i) => (i === index ? { ...entry, packed } : entry));
}

/** The lines after the check box ("Mit diesem Label versenden") changed. */
export function applySelection(lines: readonly PackLine[], index: number, selected: boolean): readonly PackLine[] {
  const line = lines[index];
  if (!line || !isScannableLine(line) || line.selected === selected) return lines;
  return lines.map((entry, i) => (i === index ? { ...entry, selected } : entry));
}
