// Adapts the desktop host's HTTP transport (open, send, read chunks) to fetch's Request/Response.
// The host transport is not bound by the web view's cross-origin rules; it sends the fixed
// desktop Origin, which the server admits.
import { base64ToBytes, bytesToBase64 } from "../base64.js";
import { DESKTOP_ORIGIN, type HeaderList, type HostBridge, type HostHttpRequest } from "../host.js";
import { buildResponse, cancelledError, hasBody } from "./http-response.js";
import { ANSWER_TOO_LARGE } from "./logic/request-limits.js";
import { joinBytes } from "./request-bounds.js";
import type { AppRequestInit, TransportBounds } from "./request-init.js";

export type HostHttp = HostBridge["http"];

/** Fire-and-forget host call: a cancellation that fails leaves nothing to do. */
function release(call: Promise<unknown>): void {
  call.catch(() => undefined);
}

function throwIfCancelled(signal: AbortSignal | undefined): void {
  if (signal?.aborted) throw cancelledError();
}

/**
 * Waits for a host call, but fails with "Request cancelled" as soon as the signal fires.
 * A value that arrives after the cancellation is handed to `releaseLate` so the host can free it.
 */
function untilCancelled<T>(work: Promise<T>, signal: AbortSignal | undefined, releaseLate: (value: T) => void = () => undefined): Promise<T> {
  if (!signal) return work;
  if (signal.aborted) {
    work.then(releaseLate, () => undefined);
    return Promise.reject(cancelledError());
  }
  return new Promise<T>((resolve, reject) => {
    let cancelled = false;
    const onAbort = () => {
      cancelled = true;
      reject(cancelledError());
    };
    signal.addEventListener("abort", onAbort, { once: true });
    work.then(
      (value) => {
        signal.removeEventListener("abort", onAbort);
        if (cancelled) releaseLate(value);
        else resolve(value);
      },
      (reason) => {
        signal.removeEventListener("abort", onAbort);
        reject(reason);
      },
    );
  });
}

function headerList(init: HeadersInit | undefined): HeaderList {
  if (!init) return [];
  if (init instanceof Headers) return [...init.entries()];
  if (Array.isArray(init)) return init.map(([name, value]) => [name, value] as [string, string]);
  return Object.entries(init);
}

/**
 * The caller's headers first; then every header of the built request the caller did not set
 * (this carries the generated multipart content type); then our fixed Origin instead of any other.
 */
function hostHeaders(callerHeaders: HeadersInit | undefined, built: Headers): HeaderList {
  const headers = headerList(callerHeaders);
  const named = new Set(headers.map(([name]) => name.toLowerCase()));
  for (const [name, value] of built.entries()) {
    if (!named.has(name)) headers.push([name, value]);
  }
  const withoutOrigin = headers.filter(([name]) => name.toLowerCase() !== "origin");
  withoutOrigin.push(["Origin", DESKTOP_ORIGIN]);
  return withoutOrigin;
}

/**
 * Serialises the body (a multipart form gets its boundary here) into what the host's open takes.
 * The host enforces the bounds too, so a stall ends in the transport even while the page is busy.
 */
async function hostRequest(url: string, init: AppRequestInit, bounds: TransportBounds): Promise<HostHttpRequest> {
  const built = new Request(url, { method: init.method ?? "GET", headers: init.headers, body: init.body });
  const bytes = new Uint8Array(await built.arrayBuffer());
  return {
    method: built.method,
    url,
    headers: hostHeaders(init.headers, built.headers),
    bodyBase64: bytes.length > 0 ? bytesToBase64(bytes) : null,
    timeoutMs: bounds.timeoutMs,
    maxBytes: bounds.maxBytes,
  };
}

/** A chunk is Base64 of its payload plus one trailing flag byte (1 = final chunk). */
function decodeChunk(chunkBase64: string): { payload: Uint8Array<ArrayBuffer>; final: boolean } {
  const bytes = base64ToBytes(chunkBase64);
  if (bytes.length === 0) throw new Error("Ungültiger Antwortblock vom HTTP-Transport.");
  return { payload: bytes.slice(0, -1), final: bytes[bytes.length - 1] === 1 };
}

/**
 * Reads the whole body before the response is handed over: some web engines stall when a page
 * consumes a chunked body slowly, and normal answers are finite. One above `maxBytes` is dropped.
 */
async function readWholeBody(http: HostHttp, bodyId: number, signal: AbortSignal | undefined, maxBytes: number): Promise<Uint8Array<ArrayBuffer>> {
  const parts: Uint8Array[] = [];
  let size = 0;
  try {
    for (;;) {
      const { payload, final } = decodeChunk(await untilCancelled(http.readChunk(bodyId), signal));
      size += payload.length;
      if (maxBytes > 0 && size > maxBytes) throw new Error(ANSWER_TOO_LARGE);
      parts.push(payload);
      if (final) return joinBytes(parts, size);
    }
  } catch (reason) {
    release(http.cancelBody(bodyId));
    throw reason;
  }
}

/** A body that pulls one chunk at a time; it is cancelled at the host when it fails, is cancelled or abandoned. */
function streamBody(http: HostHttp, bodyId: number, signal: AbortSignal | undefined): ReadableStream<Uint8Array> {
  let finished = false;
  let onAbort: (() => void) | null = null;
  const finish = (cancelAtHost: boolean) => {
    if (finished) return;
    finished = true;
    if (onAbort) signal?.removeEventListener("abort", onAbort);
    if (cancelAtHost) release(http.cancelBody(bodyId));
  };
  return new ReadableStream<Uint8Array>({
    start(controller) {
      if (!signal) return;
      onAbort = () => {
        controller.error(cancelledError());
        finish(true);
      };
      signal.addEventListener("abort", onAbort, { once: true });
    },
    async pull(controller) {
      try {
        // An empty non-final chunk enqueues nothing; keep reading, or the waiting reader stalls.
        for (;;) {
          const { payload, final } = decodeChunk(await http.readChunk(bodyId));
          if (finished) return;
          if (payload.length > 0) controller.enqueue(payload);
          if (final) {
            finish(false);
            controller.close();
          }
          if (final || payload.length > 0) return;
        }
      } catch (reason) {
        if (finished) return;
        controller.error(reason);
        finish(true);
      }
    },
    cancel() {
      finish(true);
    },
  });
}

/**
 * One request over the host transport. Normal requests get their whole body in memory; streaming
 * requests get a body delivered chunk by chunk. The signal cancels at every step.
 */
export async function hostFetch(
  http: HostHttp,
  url: string,
  init: AppRequestInit = {},
  streaming = false,
  bounds: TransportBounds = { timeoutMs: 0, maxBytes: 0 },
): Promise<Response> {
  const signal = init.signal ?? undefined;
  throwIfCancelled(signal);
  const request = await hostRequest(url, init, bounds);
  throwIfCancelled(signal);

  const requestId = await untilCancelled(http.open(request), signal, (lateId) => release(http.cancelRequest(lateId)));
  let head;
  try {
    throwIfCancelled(signal);
    head = await untilCancelled(http.send(requestId), signal, (lateHead) => release(http.cancelBody(lateHead.bodyId)));
  } catch (reason) {
    release(http.cancelRequest(requestId));
    throw reason;
  }

  const { bodyId } = head;
  if (signal?.aborted) {
    release(http.cancelBody(bodyId));
    throw cancelledError();
  }
  if (!hasBody(head.status)) {
    release(http.cancelBody(bodyId)); // Nothing to read; let the host free the body slot.
    return buildResponse(head, null);
  }
  const body = streaming ? streamBody(http, bodyId, signal) : await readWholeBody(http, bodyId, signal, bounds.maxBytes);
  return buildResponse(head, body);
}
