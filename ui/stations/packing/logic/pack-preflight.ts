// Whether an order may be opened for packing: a closed or shipped order never is (a second label
// would duplicate the shipment), a partly shipped one only after the packer confirms. The label
// step asks the same once more, because the status may change while packing.
import { fulfillmentTrackingNumber, orderShipState } from "./ship-state.js";
import type { OrderRecord } from "./order-record.js";
import { trimmedText } from "./order-values.js";

export type Preflight =
  | { kind: "open" }
  | { kind: "held" }
  | { kind: "refuse"; shipped: boolean; title: string; toast: string }
  | { kind: "confirm-partial"; title: string; text: string };

const CLOSED_STATUSES = new Set(["CANCELLED", "REFUNDED"]);

/** The order number as the packer knows it; the start of the id when there is none. */
export function orderNumberText(order: Pick<OrderRecord, "id" | "order_number">): string {
  return trimmedText(order.order_number) || trimmedText(order.id).slice(0, 8);
}

export function preflightPack(order: OrderRecord, { held = false }: { held?: boolean } = {}): Preflight {
  if (held) return { kind: "held" };
  const nr = orderNumberText(order);
  const shipState = orderShipState(order);
  const closed = CLOSED_STATUSES.has(trimmedText(order.status).toUpperCase());
  if (shipState === "shipped" || closed) {
    const state = shipState === "shipped" ? "versendet" : "abgeschlossen";
    return { kind: "refuse", shipped: shipState === "shipped", title: "Versendet", toast: `Auftrag ${nr} bereits ${state} — nicht geöffnet.` };
  }
  if (shipState === "partial") {
    const tracking = fulfillmentTrackingNumber(order);
    const trackingText = tracking ? ` (Tracking ${tracking})` : "";
    return {
      kind: "confirm-partial",
      title: "Auftrag bereits teilversendet",
      text: `Auftrag ${nr} ist bereits teilversendet${trackingText}. Ein weiteres Label erstellt eine ZUSÄTZLICHE Sendung (Restmenge / zweites Lager) — nicht dieselbe Ware erneut. Trotzdem öffnen?`,
    };
  }
  return { kind: "open" };
}
