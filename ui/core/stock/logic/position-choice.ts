// Two helpers over a variant's position rows: which row a booking takes its stock from without
// asking, and the rows merged per warehouse, bin and stock state for display.
import { sameBinCode, stockPlaceKey, type VariantPosition } from "./stock-records.js";

export const RECEIVING_BIN = "RECEIVING";

export interface PositionOptions {
  receivingBinCode?: string;
}

export interface AggregatedPosition {
  warehouseId: string;
  warehouseLabel: string;
  binCode: string;
  stockStateCode: string;
  stockStateLabel: string;
  quantity: number;
}

/** The first usable row on the receiving bin, else the only usable row; several without one → null (the user chooses). */
export function pickSourcePosition<T extends VariantPosition>(rows: readonly T[], { receivingBinCode = RECEIVING_BIN }: PositionOptions = {}): T | null {
  const usable = rows.filter((row) => row.quantity > 0);
  const onReceiving = usable.find((row) => sameBinCode(row.binCode, receivingBinCode));
  if (onReceiving) return onReceiving;
  return usable.length === 1 ? usable[0] : null;
}

/** Rows merged per warehouse, bin and state (labels of the first row), receiving bin first, then by bin code. */
export function aggregatePositions(rows: readonly VariantPosition[], { receivingBinCode = RECEIVING_BIN }: PositionOptions = {}): AggregatedPosition[] {
  const merged = new Map<string, AggregatedPosition>();
  for (const row of rows) {
    const key = stockPlaceKey(row);
    const entry = merged.get(key);
    if (entry) entry.quantity += row.quantity;
    else merged.set(key, { ...pick(row), quantity: row.quantity });
  }
  const onReceiving = (row: AggregatedPosition) => (sameBinCode(row.binCode, receivingBinCode) ? 0 : 1);
  return [...merged.values()].sort((a, b) => onReceiving(a) - onReceiving(b) || a.binCode.localeCompare(b.binCode, "de"));
}

function pick({ warehouseId, warehouseLabel, binCode, stockStateCode, stockStateLabel }: VariantPosition): Omit<AggregatedPosition, "quantity"> {
  return { warehouseId, warehouseLabel, binCode, stockStateCode, stockStateLabel };
}
