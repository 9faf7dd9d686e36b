// The generic part of the server API client: base URL, bearer token, idempotency key, and the
// error model that turns every failure into an ApiError. The named wrappers build on it.
import { appFetch } from "../net/app-fetch.js";
import {
  ApiError,
  decodeNonEnvelopeError,
  errorFromEnvelope,
  isUnknownRoute,
  networkError,
  outcomeUnknownError,
  readTimedOutError,
  unauthorizedError,
  unreadableAnswerError,
} from "./error.js";
import type { Envelope } from "./types.js";
import { bytesToBase64 } from "../base64.js";
import { store as defaultStore, type SessionStore } from "../storage/session-store.js";
import type { AppRequestInit } from "../net/request-init.js";
import { isTimeout, type RequestKind } from "../net/logic/request-limits.js";
import { isRecord } from "../records.js";
import { uuid } from "../uuid.js";

export interface RequestOptions {
  method?: string;
  /** Serialised as JSON unless `rawBody`. */
  body?: unknown;
  /** Extra headers; may replace `Accept`. */
  headers?: Record<string, string>;
  /** Send the bearer token (default true). */
  auth?: boolean;
  /** Send a fresh idempotency key. */
  idempotency?: boolean;
  /** Send exactly this key (wins over `idempotency`); blank is refused before sending. Leave it out for no key. */
  idempotencyKey?: string;
  /** Send `body` unchanged (multipart forms; the transport sets their content type). */
  rawBody?: boolean;
  signal?: AbortSignal;
}

/** What the verb shorthands take besides path and body. */
export type VerbOptions = Omit<RequestOptions, "method" | "body">;

/** What every wrapper passes through: a signal, an explicit key, extra headers. */
export type CallOptions = Omit<RequestOptions, "method" | "body" | "rawBody">;

export interface BytesRequest {
  method?: string;
  body?: unknown;
  accept?: string;
  signal?: AbortSignal;
}

export type ApiFetch = (url: string, init: AppRequestInit) => Promise<Response>;

export interface ApiClientDeps {
  store: SessionStore;
  fetch: ApiFetch;
}

export function isJsonResponse(response: Response): boolean {
  return (response.headers.get("content-type") ?? "").toLowerCase().includes("application/json");
}

/** The body as JSON; empty, unreadable or unparsable bodies read as undefined (for answers whose body is optional). */
export async function readJsonQuietly(response: Response): Promise<unknown> {
  try {
    const text = await response.text();
    return text.trim() === "" ? undefined : JSON.parse(text);
  } catch {
    return undefined;
  }
}

export async function readTextQuietly(response: Response): Promise<string | undefined> {
  try {
    return await response.text();
  } catch {
    return undefined;
  }
}

function explicitOrFreshKey({ idempotency, idempotencyKey }: RequestOptions): string | null {
  if (idempotencyKey !== undefined) {
    // Untyped callers may still hand over null: refused like a blank key, never sent without one.
    const key = typeof idempotencyKey === "string" ? idempotencyKey.trim() : "";
    if (key === "") throw new ApiError("Expliziter Idempotency-Key fehlt.", 0, "IDEMPOTENCY_KEY_REQUIRED");
    return key;
  }
  return idempotency ? uuid() : null;
}

const READ_METHODS = new Set(["GET", "HEAD"]);

/** Uploads (multipart forms) get the long limit, other mutations the booking limit. */
function requestKind(init: AppRequestInit): RequestKind {
  if (READ_METHODS.has((init.method ?? "GET").toUpperCase())) return "read";
  return init.body instanceof FormData || init.body instanceof Blob ? "upload" : "booking";
}

/**
 * A read's success answer is the server's JSON envelope, an object; anything else (cut off, an
 * HTML page, an array, nothing) is a failure, never an empty result. Mutations may answer
 * without a body, and a 204 never has one.
 */
function expectsEnvelope(method: string, status: number): boolean {
  return method.toUpperCase() === "GET" && status !== 204;
}

function jsonBody(body: unknown, headers: Headers): string | undefined {
  if (body === undefined) return undefined;
  headers.set("Content-Type", "application/json");
  return JSON.stringify(body);
}

/**
 * Holds no state of its own: base URL and token are read from the store for every call, so a
 * login, logout or address change takes effect with the next request. Never retries, never
 * changes the session on its own.
 */
export class ApiClient {
  readonly store: SessionStore;
  private readonly transport: ApiFetch;

  constructor({ store = defaultStore, fetch = appFetch }: Partial<ApiClientDeps> = {}) {
    this.store = store;
    this.transport = fetch;
  }

  /** The current server base URL, for addresses another device opens. */
  baseUrl(): Promise<string> {
    return this.store.getBaseUrl();
  }

  uuid(): string {
    return uuid();
  }

  isUnknownRoute(error: unknown): boolean {
    return isUnknownRoute(error);
  }

  decodeNonEnvelopeError(status: number, text: string): ApiError {
    return decodeNonEnvelopeError(status, text);
  }

  /**
   * Sends base URL + path through the transport. A time-out of a read becomes TIMEOUT, of anything
   * else OUTCOME_UNKNOWN (it may have been carried out); any other transport failure NETWORK.
   */
  async _send(path: string, init: AppRequestInit): Promise<Response> {
    const url = (await this.store.getBaseUrl()) + path;
    const kind = init.kind ?? requestKind(init);
    try {
      return await this.transport(url, { ...init, kind });
    } catch (reason) {
      console.warn(`request to ${path} failed:`, reason);
      if (!isTimeout(reason)) throw networkError(reason);
      throw kind === "read" ? readTimedOutError() : outcomeUnknownError();
    }
  }

  private async authorize(headers: Headers): Promise<void> {
    const token = await this.store.getToken();
    if (token) headers.set("Authorization", `Bearer ${token}`);
  }

  /** Returns the parsed JSON (envelope not unpacked), the text of a non-JSON answer, or undefined. */
  async _request<T = Envelope>(path: string, options: RequestOptions = {}): Promise<T> {
    const { method = "GET", auth = true, rawBody = false, signal } = options;
    const key = explicitOrFreshKey(options);
    const headers = new Headers({ Accept: "application/json" });
    if (auth) await this.authorize(headers);
    if (key) headers.set("Idempotency-Key", key);
    const body = rawBody ? (options.body as BodyInit | undefined) : jsonBody(options.body, headers);
    for (const [name, value] of Object.entries(options.headers ?? {})) headers.set(name, value);

    const response = await this._send(path, { method, headers, body, signal });
    const { status } = response;
    if (status === 401) throw unauthorizedError(await readJsonQuietly(response));
    if (isJsonResponse(response)) {
      const answer = await readJsonQuietly(response);
      if (!response.ok || (isRecord(answer) && answer.success === false)) throw errorFromEnvelope(answer, status);
      if (expectsEnvelope(method, status) && !isRecord(answer)) throw unreadableAnswerError(status);
      return answer as T;
    }
    const text = await readTextQuietly(response);
    if (!response.ok) throw decodeNonEnvelopeError(status, text ?? "");
    if (expectsEnvelope(method, status)) throw unreadableAnswerError(status);
    return text as T;
  }

  get<T = Envelope>(path: string, options: VerbOptions = {}): Promise<T> {
    return this._request<T>(path, { ...options, method: "GET" });
  }

  post<T = Envelope>(path: string, body?: unknown, options: VerbOptions = {}): Promise<T> {
    return this._request<T>(path, { ...options, method: "POST", body });
  }

  patch<T = Envelope>(path: string, body?: unknown, options: VerbOptions = {}): Promise<T> {
    return this._request<T>(path, { ...options, method: "PATCH", body });
  }

  put<T = Envelope>(path: string, body?: unknown, options: VerbOptions = {}): Promise<T> {
    return this._request<T>(path, { ...options, method: "PUT", body });
  }

  /** A DELETE may carry a body through `options.body`. */
  del<T = Envelope>(path: string, options: Omit<RequestOptions, "method"> = {}): Promise<T> {
    return this._request<T>(path, { ...options, method: "DELETE" });
  }

  /** Authenticated request for raw bytes; errors as in `_request`, with JSON bodies read regardless of type. */
  async _fetchBytes(path: string, { method = "GET", body, accept, signal }: BytesRequest = {}): Promise<Response> {
    const headers = new Headers();
    if (accept) headers.set("Accept", accept);
    await this.authorize(headers);
    const response = await this._send(path, { method, headers, body: jsonBody(body, headers), signal });
    if (response.status === 401) throw unauthorizedError(await readJsonQuietly(response));
    if (!response.ok) throw errorFromEnvelope(await readJsonQuietly(response), response.status);
    return response;
  }

  /** Media that need the bearer header (photos, videos, documents): the bytes with their content type. */
  async fetchBlob(path: string, options: { signal?: AbortSignal } = {}): Promise<Blob> {
    return (await this._fetchBytes(path, options)).blob();
  }

  /** Bytes as standard Base64, the form the print path takes. */
  async _fetchBase64(path: string, request: BytesRequest = {}): Promise<string> {
    const response = await this._fetchBytes(path, request);
    return bytesToBase64(new Uint8Array(await response.arrayBuffer()));
  }
}
