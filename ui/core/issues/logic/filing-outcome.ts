// Whether a create that failed may still have created the issue. Only an answer of the server
// settles that: without one (connection lost, time-out, nothing received) the issue may exist,
// and the next attempt must be the same request under the same idempotency key.
import { isRecord } from "../../records.js";

/** True when no answer of the server arrived: the failure carries no HTTP status. */
export function answerWasLost(error: unknown): boolean {
  const status = isRecord(error) || error instanceof Error ? (error as { status?: unknown }).status : undefined;
  return !(typeof status === "number" && status >= 100);
}
