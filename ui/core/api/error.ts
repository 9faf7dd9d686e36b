// The one error type of every server call, and the rules that turn server answers into it.
import { errorText } from "../error-text.js";
import { httpStatusText, networkFailureText } from "../net/logic/system-error.js";
import { REQUEST_TIMED_OUT } from "../net/logic/request-limits.js";
import { isRecord } from "../records.js";

export class ApiError extends Error {
  readonly status: number;
  readonly code: string | undefined;
  readonly payload: unknown;

  /** `status` 0 means no response was received or the client refused the call before sending. */
  constructor(message?: string, status = 0, code?: string, payload?: unknown) {
    super(message || "Unbekannter Fehler");
    this.name = "ApiError";
    this.status = status;
    this.code = code;
    this.payload = payload;
  }
}

export const UNAUTHORIZED_MESSAGE = "Nicht autorisiert — bitte neu anmelden.";

function isPresent(value: unknown): boolean {
  return value !== undefined && value !== null;
}

function firstNonEmpty(body: Record<string, unknown>, fields: readonly string[]): unknown {
  for (const field of fields) {
    const value = body[field];
    if (isPresent(value) && value !== "") return value;
  }
  return undefined;
}

function firstPresent(body: Record<string, unknown>, fields: readonly string[]): unknown {
  for (const field of fields) {
    if (isPresent(body[field])) return body[field];
  }
  return undefined;
}

/** "ORDER_ON_HOLD: Auftrag ist gesperrt" carries its code before the first colon. */
function codeFromMessage(message: unknown): string | undefined {
  if (typeof message !== "string") return undefined;
  const colon = message.indexOf(":");
  if (colon < 0) return undefined;
  return message.slice(0, colon).trim() || undefined;
}

/** Decodes a JSON error body (the server's envelope, or any JSON with a non-2xx status). */
export function errorFromEnvelope(body: unknown, status: number): ApiError {
  const fallback = httpStatusText(status);
  if (!isRecord(body)) return new ApiError(fallback, status);
  const candidate = firstNonEmpty(body, ["error", "message", "error_description"]);
  const code = isPresent(body.code) && body.code !== "" ? String(body.code) : codeFromMessage(candidate);
  const message = typeof candidate === "string" && candidate !== "" ? candidate : fallback;
  return new ApiError(message, status, code, firstPresent(body, ["payload", "issues", "details", "customs"]));
}

/**
 * A non-JSON error body is a plain server message or an HTML error page. It never yields a code,
 * so callers that tell domain errors (with code) from missing routes are not misled by a colon
 * somewhere inside an HTML page.
 */
export function decodeNonEnvelopeError(status: number, text: string): ApiError {
  const trimmed = text.trim();
  const message = trimmed !== "" && !trimmed.startsWith("<") ? trimmed : httpStatusText(status);
  return new ApiError(message, status);
}

/** Always German; the transport's own wording is for the log (see the client). */
export function networkError(reason: unknown): ApiError {
  return new ApiError(networkFailureText(errorText(reason)), 0, "NETWORK");
}

export const READ_TIMED_OUT_MESSAGE = REQUEST_TIMED_OUT;
export const OUTCOME_UNKNOWN_MESSAGE = `${REQUEST_TIMED_OUT}. Ob der Vorgang ausgeführt wurde, ist unbekannt — bitte den Stand prüfen, bevor er wiederholt wird.`;
export const UNREADABLE_ANSWER_MESSAGE = "Antwort des Servers nicht lesbar";

/** A read that ran out of time: nothing changed, it may simply be asked again. */
export function readTimedOutError(): ApiError {
  return new ApiError(READ_TIMED_OUT_MESSAGE, 0, "TIMEOUT");
}

/**
 * A mutation that ran out of time may have been carried out: the server's state must be read
 * before anything is sent again, so it is never shown as a plain failure that invites a re-send.
 */
export function outcomeUnknownError(): ApiError {
  return new ApiError(OUTCOME_UNKNOWN_MESSAGE, 0, "OUTCOME_UNKNOWN");
}

export function isOutcomeUnknown(error: unknown): boolean {
  return error instanceof ApiError && error.code === "OUTCOME_UNKNOWN";
}

/** A success answer the station cannot read (cut off, not JSON, an HTML page, the wrong shape). */
export function unreadableAnswerError(status: number): ApiError {
  return new ApiError(UNREADABLE_ANSWER_MESSAGE, status, "UNREADABLE_ANSWER");
}

/** The stored token is left alone: whether the session ends is the session handling's decision. */
export function unauthorizedError(body: unknown): ApiError {
  return new ApiError(UNAUTHORIZED_MESSAGE, 401, "UNAUTHORIZED", body);
}

// Whole words only: "Ungültige Identifikationsnummer" is a validation error of a route that exists.
const UNKNOWN_ROUTE_HINTS = [
  /\bwhile fetching\b/i,
  /\binvalid input syntax for type uuid\b/i,
  /\binvalid uuid\b/i,
  /\bungültige (?:uuid|id)(?![\p{L}\p{N}_])/iu,
];

/**
 * True when an older server evidently lacks the route: 404 or 405, or a 400/500 whose message
 * shows that the server read a path segment as an id. Optional features then hide themselves.
 */
export function isUnknownRoute(error: unknown): boolean {
  if (!isRecord(error) && !(error instanceof Error)) return false;
  const { status, message } = error as { status?: unknown; message?: unknown };
  if (status === 404 || status === 405) return true;
  if (status !== 400 && status !== 500) return false;
  return typeof message === "string" && UNKNOWN_ROUTE_HINTS.some((hint) => hint.test(message));
}
