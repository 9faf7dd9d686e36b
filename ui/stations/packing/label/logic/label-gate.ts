// When the label may be created at all: the one gate the finish bar, the Enter key and the label
// sequence share.
import type { OrderRecord } from "../../logic/order-record.js";
import { isAmazonFbaOrder } from "../../logic/amazon-meta.js";

export interface LabelGateInput {
  order: OrderRecord;
  /** Every selected line packed to its want. */
  allPacked: boolean;
  online: boolean;
  /** The weight field in grams, or null. */
  weightG: number | null;
  /** The carrier card's own part (for Pakajo a chosen tariff id > 0). */
  carrierReady: boolean;
}

/** An FBA order is shipped by Amazon itself; a weight of 0 would book a label without weight. */
export function canCreateLabel({ order, allPacked, online, weightG, carrierReady }: LabelGateInput): boolean {
  return allPacked && online && !isAmazonFbaOrder(order) && typeof weightG === "number" && weightG > 0 && carrierReady;
}
