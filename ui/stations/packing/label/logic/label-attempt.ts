// The label booking of an order whose outcome is not known yet. Written to the device store
// before the booking is sent and kept until the answer settles it, so a retry after a lost answer,
// a crash or a reload repeats the very same request (same key, same body) and the server answers
// it instead of booking a second label.
import type { PackContext } from "../../carriers/logic/carrier-types.js";
import { isRecord } from "../../../../core/records.js";
import type { TextStore } from "../../logic/cartons.js";

export const LABEL_ATTEMPT_PREFIX = "packtisch.labelAttempt:";

export interface LabelAttempt {
  orderId: string;
  idempotencyKey: string;
  /** Carrier code. */
  carrier: string;
  /** Milliseconds since the epoch. */
  startedAt: number;
  /** The fulfilments the order had before this booking (their identities); a new one may be its label. */
  knownFulfillments: string[];
  /** The booking's input as sent, so a repeat sends the same body. */
  context: PackContext;
}

export interface AttemptStore extends TextStore {
  remove(key: string): boolean;
}

export function attemptKey(orderId: string): string {
  return LABEL_ATTEMPT_PREFIX + orderId;
}

function isAttempt(value: unknown, orderId: string): value is LabelAttempt {
  return (
    isRecord(value) &&
    value.orderId === orderId &&
    typeof value.idempotencyKey === "string" &&
    value.idempotencyKey.trim() !== "" &&
    typeof value.carrier === "string" &&
    typeof value.startedAt === "number" &&
    Array.isArray(value.knownFulfillments) &&
    isRecord(value.context)
  );
}

/** The open attempt of the order; an unreadable entry reads as none. */
export function readAttempt(store: TextStore, orderId: string): LabelAttempt | null {
  try {
    const parsed: unknown = JSON.parse(store.get(attemptKey(orderId)) ?? "null");
    return isAttempt(parsed, orderId) ? parsed : null;
  } catch {
    return null;
  }
}

/** Stores the attempt; returns whether it was written (a full store still lets this session retry it). */
export function writeAttempt(store: TextStore, attempt: LabelAttempt): boolean {
  return store.set(attemptKey(attempt.orderId), JSON.stringify(attempt));
}

export function clearAttempt(store: AttemptStore, orderId: string): void {
  store.remove(attemptKey(orderId));
}
