// After a booking whose answer was lost: which shipments appeared on the order since the booking
// was sent. Shipments are told apart by what the server gives them, not by time, so a clock that
// differs between station and server cannot hide the label or pass off an older one.
import { fieldsOf, readList, type Fulfillment, type OrderRecord } from "../../logic/order-record.js";
import { firstNonBlank } from "../../logic/order-values.js";

/** Id, else tracking number, else the whole entry as text. */
function identityOf(fulfillment: unknown): string {
  const fields = fieldsOf(fulfillment);
  return firstNonBlank(fields.id, fields.tracking_number) || JSON.stringify(fulfillment);
}

export function fulfillmentIdentities(order: OrderRecord): string[] {
  return readList(order.fulfillments).map(identityOf);
}

/** The order with only the shipments it did not have before; null when none is new. */
export function orderWithNewFulfillments(order: OrderRecord, known: readonly string[]): OrderRecord | null {
  const before = new Set(known);
  const added = readList(order.fulfillments).filter((fulfillment) => !before.has(identityOf(fulfillment))) as Fulfillment[];
  return added.length > 0 ? { ...order, fulfillments: added } : null;
}
