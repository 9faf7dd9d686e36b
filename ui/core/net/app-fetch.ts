// The station's two ways to reach the server: normal requests under the one application-wide
// limiter, and the event stream, which holds one request open outside it.
import { createRequestLimiter } from "./limiter.js";
import { transportFetch, type AppRequestInit } from "./transport.js";

/** The server blocks an address that exceeds its rate limit, and all stations of a warehouse share one. */
export const APP_REQUEST_LIMITS = { maxConcurrent: 6, maxPerWindow: 20, windowMs: 1000 } as const;

export const requestLimiter = createRequestLimiter(APP_REQUEST_LIMITS);

/** A normal request; resolves with the complete response, body in memory. */
export function appFetch(url: string, init: AppRequestInit = {}): Promise<Response> {
  return requestLimiter.run(() => transportFetch(url, init, false));
}

/** A request whose body arrives chunk by chunk; not limited (reserved for the event stream). */
export function appFetchStream(url: string, init: AppRequestInit = {}): Promise<Response> {
  return transportFetch(url, init, true);
}
