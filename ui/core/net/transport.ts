// Chooses the transport per request: the desktop host's HTTP transport when it exists,
// else the page's own fetch (development in a plain browser).
import { hostBridge } from "../host.js";
import { hostFetch } from "./host-fetch.js";
import { buildResponse, cancelledError, hasBody } from "./http-response.js";
import { ANSWER_TOO_LARGE } from "./logic/request-limits.js";
import { readBounded } from "./request-bounds.js";
import { UNBOUNDED, type AppRequestInit, type TransportBounds } from "./request-init.js";

export const NO_TRANSPORT = "Kein HTTP-Transport verfügbar.";

/** The page's fetch, with cancellation and the size limit reported like the host transport does. */
async function pageFetch(url: string, { kind: _kind, ...init }: AppRequestInit, streaming: boolean, { maxBytes }: TransportBounds): Promise<Response> {
  try {
    const response = await fetch(url, init);
    if (streaming || !hasBody(response.status)) return response;
    const declared = Number(response.headers.get("content-length") ?? "");
    if (maxBytes > 0 && declared > maxBytes) {
      response.body?.cancel().catch(() => undefined);
      throw new Error(ANSWER_TOO_LARGE);
    }
    const body = await readBounded(response.body, maxBytes > 0 ? maxBytes : Infinity);
    return buildResponse({ status: response.status, statusText: response.statusText, url: response.url, headers: response.headers }, body);
  } catch (reason) {
    if (init.signal?.aborted) throw cancelledError();
    throw reason;
  }
}

/** Normal requests resolve with the whole body in memory; streaming requests with a live body. */
export async function transportFetch(url: string, init: AppRequestInit = {}, streaming = false, bounds: TransportBounds = UNBOUNDED): Promise<Response> {
  const bridge = hostBridge();
  if (bridge) return hostFetch(bridge.http, url, init, streaming, bounds);
  if (typeof fetch !== "function") throw new Error(NO_TRANSPORT);
  return pageFetch(url, init, streaming, bounds);
}
