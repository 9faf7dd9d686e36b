// What the pack view hands each card it mounts (weight, packing material, finish bar): the open
// order, its lines as they change, and the order's lifetime, which ends when another order opens
// or the view closes. Cards read the lines when they draw and never change them.
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { PackLine } from "../logic/pack-lines.js";

export interface PackCardContext {
  lifetime: Lifetime;
  order: OrderRecord;
  readOnly: boolean;
  /** The lines as they are now (scans, counting and selection change them). */
  lines(): readonly PackLine[];
  /** Runs `listener` after every change of the lines, until `lifetime` ends. */
  onLinesChange(listener: () => void): void;
}
