// What this station shipped during the running application. Orders shipped through the generic
// label contract stay "UNSHIPPED" on the server until the station patches them, and a failed patch
// would bring them back into the queue; this memory keeps them out until the application is
// loaded again. Never persisted: order ids are unique across tenants, so nothing leaks between them.
import { isPlainObject } from "./order-record.js";
import { textOf } from "./order-values.js";

/** The label result of the shipment, as far as it is known. */
export interface ShipmentDetails {
  trackingNumber?: string | null;
  labelBase64?: string | null;
  zpl?: string | null;
  labelMime?: string | null;
  format?: string | null;
  carrier?: string | null;
  [field: string]: unknown;
}

export interface ShippedEntry extends ShipmentDetails {
  /** Milliseconds since the epoch. */
  at: number;
}

export interface PackReason {
  reason: string;
  at: number;
}

export interface ShippedSession {
  markOrderShipped(orderId: unknown, shipment?: ShipmentDetails | null): void;
  unmarkOrderShipped(orderId: unknown): void;
  isOrderShipped(orderId: unknown): boolean;
  getShippedSession(orderId: unknown): ShippedEntry | null;
  /** Keeps a pack reason or override text the server did not accept; blank reasons are ignored. */
  recordPackReason(orderId: unknown, reason: unknown): void;
  getPackReason(orderId: unknown): PackReason | null;
  clearShippedSession(): void;
}

export function createShippedSession(now: () => number = Date.now): ShippedSession {
  const shipped = new Map<string, ShippedEntry>();
  const reasons = new Map<string, PackReason>();
  const key = (orderId: unknown) => textOf(orderId);

  return {
    markOrderShipped(orderId, shipment) {
      const id = key(orderId);
      if (!id) return;
      shipped.set(id, { ...(isPlainObject(shipment) ? shipment : {}), at: now() });
    },
    unmarkOrderShipped: (orderId) => void shipped.delete(key(orderId)),
    isOrderShipped: (orderId) => shipped.has(key(orderId)),
    getShippedSession: (orderId) => shipped.get(key(orderId)) ?? null,
    recordPackReason(orderId, reason) {
      const id = key(orderId);
      const text = textOf(reason).trim();
      if (id && text) reasons.set(id, { reason: text, at: now() });
    },
    getPackReason: (orderId) => reasons.get(key(orderId)) ?? null,
    clearShippedSession() {
      shipped.clear();
      reasons.clear();
    },
  };
}

/** The one memory of the loaded application. */
export const shippedSession: ShippedSession = createShippedSession();

export const { markOrderShipped, unmarkOrderShipped, isOrderShipped, getShippedSession, recordPackReason, getPackReason, clearShippedSession } = shippedSession;
