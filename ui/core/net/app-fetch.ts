// The station's two ways to reach the server: normal requests under the one application-wide
// limiter, and the event stream, which holds one request open outside it.
import { createRequestLimiter } from "./limiter.js";
import { MAX_ANSWER_BYTES, REQUEST_TIME_LIMITS_MS } from "./logic/request-limits.js";
import { withDeadline } from "./request-bounds.js";
import { UNBOUNDED, type AppRequestInit } from "./request-init.js";
import { transportFetch } from "./transport.js";

/** The server blocks an address that exceeds its rate limit, and all stations of a warehouse share one. */
export const APP_REQUEST_LIMITS = { maxConcurrent: 6, maxPerWindow: 20, windowMs: 1000 } as const;

export const requestLimiter = createRequestLimiter(APP_REQUEST_LIMITS);

/**
 * A normal request; resolves with the complete response, body in memory. Its time limit (by
 * `init.kind`) runs from the start of sending to the last byte, and frees the limiter's slot
 * when it strikes; the caller's signal also takes it out of the queue.
 */
export function appFetch(url: string, init: AppRequestInit = {}): Promise<Response> {
  const timeoutMs = REQUEST_TIME_LIMITS_MS[init.kind ?? "read"];
  const bounds = { timeoutMs, maxBytes: MAX_ANSWER_BYTES };
  return requestLimiter.run(() => withDeadline(timeoutMs, init.signal, (signal) => transportFetch(url, { ...init, signal }, false, bounds)), init.signal);
}

/** A request whose body arrives chunk by chunk; neither limited nor bounded (reserved for the event stream, which has its own watchdog). */
export function appFetchStream(url: string, init: AppRequestInit = {}): Promise<Response> {
  return transportFetch(url, init, true, UNBOUNDED);
}
