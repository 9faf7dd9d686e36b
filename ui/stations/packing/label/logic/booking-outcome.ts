// Whether a failed label booking settled anything. Only an answer of the server that refuses the
// booking proves no label was made; anything else (no answer, a time-out, a server error, an
// error after the answer) may hide a booked label, so its key is kept and the order re-read.
import { ApiError } from "../../../../core/api/error.js";

/** Refused by the client before anything was sent. */
const REFUSED_BEFORE_SENDING = new Set(["IDEMPOTENCY_KEY_REQUIRED", "WAREHOUSE_REQUIRED"]);

/** The server knows this key with another body: the first booking may stand. */
const KEY_REUSED = "IDEMPOTENCY_KEY_REUSED";

export function isDefiniteRefusal(error: unknown): boolean {
  if (!(error instanceof ApiError)) return false;
  if (error.code !== undefined && REFUSED_BEFORE_SENDING.has(error.code)) return true;
  return error.status >= 400 && error.status < 500 && error.code !== KEY_REUSED;
}
