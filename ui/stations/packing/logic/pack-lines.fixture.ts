// Small pack lines for the scan and finish tables.
import type { LineItem } from "./order-record.js";
import type { PackLine } from "./pack-lines.js";

export const VARIANT_A = "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d01";
export const VARIANT_B = "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d02";
export const PRODUCT_P = "7b1e1f20-7c44-4b8e-9d21-0f6a5b4c3d09";

export function packLine(li: LineItem, fields: Partial<PackLine> = {}): PackLine {
  const want = fields.want ?? 1;
  return { li, ordered: want, shipped: 0, open: want, want, selected: true, packed: 0, ...fields };
}
