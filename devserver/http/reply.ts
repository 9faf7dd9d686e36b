// Every answer of the simulated server is built as a Reply value first, so that
// idempotency replay and fault injection can keep or swap it before it is sent.
import type { ServerResponse } from "node:http";

export interface Reply {
  status: number;
  headers: Record<string, string>;
  body: string | Buffer;
}

const JSON_TYPE = "application/json; charset=utf-8";

export function jsonReply(status: number, value: unknown, headers: Record<string, string> = {}): Reply {
  return { status, headers: { "content-type": JSON_TYPE, ...headers }, body: JSON.stringify(value) };
}

/** Success envelope `{ success: true, data }`. */
export function ok(data: unknown, status = 200): Reply {
  return jsonReply(status, { success: true, data });
}

/** Error envelope `{ success: false, error, code, payload? }`. */
export function fail(status: number, error: string, code: string, payload?: unknown): Reply {
  return jsonReply(status, { success: false, error, code, ...(payload === undefined ? {} : { payload }) });
}

export function htmlReply(status: number, html: string): Reply {
  return { status, headers: { "content-type": "text/html; charset=utf-8" }, body: html };
}

/** Thrown by route handlers to answer with an error envelope. */
export class HttpError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly code: string,
    readonly payload?: unknown,
  ) {
    super(message);
  }

  toReply(): Reply {
    return fail(this.status, this.message, this.code, this.payload);
  }
}

export const unauthorized = (): HttpError => new HttpError(401, "Nicht angemeldet oder Sitzung abgelaufen.", "UNAUTHORIZED");

export const rateLimited = (): Reply => fail(429, "Zu viele Anfragen", "RATE_LIMITED");

export function sendReply(res: ServerResponse, reply: Reply, extraHeaders: Record<string, string> = {}): void {
  if (res.headersSent || res.destroyed) return;
  res.writeHead(reply.status, { ...extraHeaders, ...reply.headers });
  res.end(reply.body);
}
