// Books one order's label exactly once. One Idempotency-Key per intended shipment, stored with the
// booking's input before it is sent and kept until the outcome is known: a repeat after a lost
// answer, a crash or a reload sends the same request, which the server answers instead of booking
// again. An answer that never arrived is no failure: the order is read again, and a label that
// appeared on it is this booking's result.
import type { CarrierCall } from "../carriers/carrier-adapter.js";
import type { LabelResult, PackContext, Shipment } from "../carriers/logic/carrier-types.js";
import type { OrderRecord } from "../logic/order-record.js";
import { readAttempt, writeAttempt, clearAttempt, type AttemptStore, type LabelAttempt } from "./logic/label-attempt.js";
import { isDefiniteRefusal } from "./logic/booking-outcome.js";
import { fulfillmentIdentities, orderWithNewFulfillments } from "./logic/label-recovery.js";

export interface BookingDeps {
  store: AttemptStore;
  newKey(): string;
  now(): number;
  /** GET /api/orders/{id}; rejects when the order cannot be read. */
  readOrder(orderId: string): Promise<OrderRecord>;
  /** The label of the newest shipment of the order that carries one, ready to print. */
  labelFromOrder(order: OrderRecord): Promise<Shipment | null>;
  createLabel(context: PackContext, call: CarrierCall): Promise<LabelResult>;
  log?: (message: string) => void;
}

export type BookingOutcome =
  | { kind: "booked"; result: LabelResult }
  /** The label of an earlier booking whose answer was lost, found on the order. */
  | { kind: "recovered"; shipment: Shipment }
  /** The server refused the booking: nothing was booked, the key is gone. */
  | { kind: "refused"; error: unknown }
  /** The booking may exist; the key stays for the next attempt. */
  | { kind: "unknown"; error: unknown };

export type PendingCheck =
  | { kind: "none" }
  | { kind: "recovered"; shipment: Shipment }
  /** An earlier booking is unsettled and its label is not on the order (or the order could not be read). */
  | { kind: "unsettled"; attempt: LabelAttempt };

export interface LabelBooking {
  /** Settles an attempt left over from a lost answer or a crash by reading the order; never books. */
  checkPending(orderId: string): Promise<PendingCheck>;
  /**
   * Books the label. An unsettled attempt of the order is repeated as it was (its key and its
   * input), otherwise `context` is booked under a new key. `before` is the order as read right
   * before: shipments it already has are never taken for this booking's label.
   */
  book(context: PackContext, before: OrderRecord): Promise<BookingOutcome>;
}

export function createLabelBooking(deps: BookingDeps): LabelBooking {
  const log = deps.log ?? ((message: string) => console.warn(message));
  // This session's attempts, for when the device store cannot be written.
  const inMemory = new Map<string, LabelAttempt>();

  function pendingOf(orderId: string): LabelAttempt | null {
    return readAttempt(deps.store, orderId) ?? inMemory.get(orderId) ?? null;
  }

  function settle(orderId: string): void {
    inMemory.delete(orderId);
    clearAttempt(deps.store, orderId);
  }

  async function labelOnOrder(attempt: LabelAttempt): Promise<Shipment | null | "unreadable"> {
    try {
      const added = orderWithNewFulfillments(await deps.readOrder(attempt.orderId), attempt.knownFulfillments);
      return added ? await deps.labelFromOrder(added) : null;
    } catch (error) {
      log(`label booking of order ${attempt.orderId}: the order could not be read again (${String(error)})`);
      return "unreadable";
    }
  }

  async function checkPending(orderId: string): Promise<PendingCheck> {
    const attempt = pendingOf(orderId);
    if (!attempt) return { kind: "none" };
    const found = await labelOnOrder(attempt);
    if (found && found !== "unreadable") {
      settle(orderId);
      return { kind: "recovered", shipment: found };
    }
    return { kind: "unsettled", attempt };
  }

  function begin(context: PackContext, before: OrderRecord): LabelAttempt {
    const pending = pendingOf(context.orderId);
    if (pending) return pending;
    const attempt: LabelAttempt = {
      orderId: context.orderId,
      idempotencyKey: deps.newKey(),
      carrier: context.credential.carrierCode,
      startedAt: deps.now(),
      knownFulfillments: fulfillmentIdentities(before),
      context,
    };
    inMemory.set(attempt.orderId, attempt);
    if (!writeAttempt(deps.store, attempt)) log(`label booking of order ${attempt.orderId}: its key could not be stored on this device`);
    return attempt;
  }

  async function book(context: PackContext, before: OrderRecord): Promise<BookingOutcome> {
    const attempt = begin(context, before);
    try {
      const result = await deps.createLabel(attempt.context, { idempotencyKey: attempt.idempotencyKey });
      settle(attempt.orderId);
      return { kind: "booked", result };
    } catch (error) {
      if (isDefiniteRefusal(error)) {
        settle(attempt.orderId);
        return { kind: "refused", error };
      }
      const found = await labelOnOrder(attempt);
      if (found && found !== "unreadable") {
        settle(attempt.orderId);
        return { kind: "recovered", shipment: found };
      }
      return { kind: "unknown", error };
    }
  }

  return { checkPending, book };
}
