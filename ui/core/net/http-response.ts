// Builds standard Response values for the transports, so every caller sees one interface.

/** Statuses whose responses never carry a body. */
export const BODILESS_STATUSES: ReadonlySet<number> = new Set([101, 103, 204, 205, 304]);

/** Fails a request whose cancellation signal fired; the same text for every transport. */
export const REQUEST_CANCELLED = "Request cancelled";

export function cancelledError(): Error {
  return new Error(REQUEST_CANCELLED);
}

export function hasBody(status: number): boolean {
  return !BODILESS_STATUSES.has(status);
}

export interface ResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: HeadersInit;
}

export function buildResponse(head: ResponseHead, body: BodyInit | null): Response {
  const response = new Response(hasBody(head.status) ? body : null, {
    status: head.status,
    statusText: head.statusText,
    headers: head.headers,
  });
  // A constructed Response has an empty, read-only url; carry the final URL the transport reported.
  Object.defineProperty(response, "url", { value: head.url });
  return response;
}
