// Chooses the transport per request: the desktop host's HTTP transport when it exists,
// else the page's own fetch (development in a plain browser).
import { hostBridge } from "../host.js";
import { hostFetch } from "./host-fetch.js";
import { buildResponse, cancelledError, hasBody } from "./http-response.js";

export type AppRequestInit = Pick<RequestInit, "method" | "headers" | "body" | "signal">;

export const NO_TRANSPORT = "Kein HTTP-Transport verfügbar.";

/** The page's fetch, with cancellation reported like the host transport does. */
async function pageFetch(url: string, init: AppRequestInit, streaming: boolean): Promise<Response> {
  try {
    const response = await fetch(url, init);
    if (streaming || !hasBody(response.status)) return response;
    const body = new Uint8Array(await response.arrayBuffer());
    return buildResponse({ status: response.status, statusText: response.statusText, url: response.url, headers: response.headers }, body);
  } catch (reason) {
    if (init.signal?.aborted) throw cancelledError();
    throw reason;
  }
}

/** Normal requests resolve with the whole body in memory; streaming requests with a live body. */
export async function transportFetch(url: string, init: AppRequestInit = {}, streaming = false): Promise<Response> {
  const bridge = hostBridge();
  if (bridge) return hostFetch(bridge.http, url, init, streaming);
  if (typeof fetch !== "function") throw new Error(NO_TRANSPORT);
  return pageFetch(url, init, streaming);
}
