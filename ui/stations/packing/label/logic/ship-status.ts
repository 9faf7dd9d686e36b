// The shipment status the station records on the server after a label of a carrier whose label
// route does not close the order itself (every carrier but DHL).
import { isOrderFullyShippedAfterRound } from "../../logic/order-shippable.js";
import { statusText } from "../../logic/order-shippable.js";
import type { PackLine } from "../../logic/pack-lines.js";
import { carrierItemises } from "./label-subset.js";

export interface StatusPatch {
  fulfillment_status: "SHIPPED" | "PARTIALLY_SHIPPED";
  status?: "COMPLETED";
}

/** DHL closes its orders itself; without a tracking number there is no shipment to record. */
export function needsStatusPatch(carrierCode: string, trackingNumber: string | null): boolean {
  return !carrierItemises(carrierCode) && (trackingNumber ?? "").trim() !== "";
}

const FINAL_ORDER_STATUSES = new Set(["CANCELLED", "REFUNDED"]);

/**
 * Fully shipped by this label: SHIPPED, and COMPLETED unless the order was cancelled or refunded
 * (that state is kept). `wholeOrder`: the packer confirmed that the carrier labels the whole
 * order although fewer lines were selected, so the whole order has left.
 */
export function shipmentStatusPatch(lines: readonly PackLine[], wholeOrder: boolean, orderStatus: unknown): StatusPatch {
  if (!wholeOrder && !isOrderFullyShippedAfterRound(lines)) return { fulfillment_status: "PARTIALLY_SHIPPED" };
  return FINAL_ORDER_STATUSES.has(statusText(orderStatus)) ? { fulfillment_status: "SHIPPED" } : { fulfillment_status: "SHIPPED", status: "COMPLETED" };
}
