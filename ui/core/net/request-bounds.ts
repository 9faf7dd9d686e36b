// The limits every request to the server runs under, so that no stalled server or runaway answer
// can freeze the station: a total time per kind of request and a size cap for answers. The
// event stream has no total time; its watchdog lives with the stream.
import { errorText } from "../error-text.js";

export type RequestKind = "read" | "booking" | "upload";

/**
 * Total time from sending to the last byte of the answer. Reads answer in well under a second
 * normally, so 20 s is ample headroom on a slow warehouse network while a packer still gets an
 * answer. Bookings may wait on a carrier's label service, and every time-out leaves an unknown
 * outcome to reconcile, so they get 30 s. Uploads carry photos of up to 20 MB, which need about
 * 80 s at 2 Mbit/s on a weak Wi-Fi cell.
 */
export const REQUEST_TIME_LIMITS_MS: Readonly<Record<RequestKind, number>> = { read: 20_000, booking: 30_000, upload: 120_000 };

/** The largest answer read into memory: label documents and media are a few MB; nothing legitimate comes near. */
export const MAX_ANSWER_BYTES = 64 * 1024 * 1024;

export const REQUEST_TIMED_OUT = "Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet";
export const ANSWER_TOO_LARGE = "Die Antwort des Servers ist zu groß.";

export class RequestTimeoutError extends Error {
  constructor() {
    super(REQUEST_TIMED_OUT);
    this.name = "RequestTimeoutError";
  }
}

/** A time-out from our own deadline or from the host transport, which reports it as German text. */
export function isTimeout(reason: unknown): boolean {
  return reason instanceof RequestTimeoutError || errorText(reason).startsWith("Zeitüberschreitung");
}

export interface DeadlineTimers {
  setTimer(callback: () => void, delayMs: number): unknown;
  clearTimer(handle: unknown): void;
}

const SYSTEM_TIMERS: DeadlineTimers = {
  setTimer: (callback, delayMs) => setTimeout(callback, delayMs),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/**
 * Runs `work` with a signal that fires when the caller's does or when `limitMs` has passed, and
 * settles at that moment even if the work ignores its signal: a slot or a button waiting on it
 * is freed either way. A time-out fails with RequestTimeoutError, a caller's abort as the work does.
 */
export function withDeadline<T>(
  limitMs: number,
  callerSignal: AbortSignal | null | undefined,
  work: (signal: AbortSignal) => Promise<T>,
  timers: DeadlineTimers = SYSTEM_TIMERS,
): Promise<T> {
  const controller = new AbortController();
  return new Promise<T>((resolve, reject) => {
    let settled = false;
    const settle = (finish: () => void) => {
      if (settled) return;
      settled = true;
      timers.clearTimer(timer);
      callerSignal?.removeEventListener("abort", onCallerAbort);
      finish();
    };
    const onCallerAbort = () => controller.abort();
    const timer = timers.setTimer(() => {
      settle(() => reject(new RequestTimeoutError()));
      controller.abort();
    }, limitMs);
    if (callerSignal?.aborted) controller.abort();
    else callerSignal?.addEventListener("abort", onCallerAbort, { once: true });
    work(controller.signal).then(
      (value) => settle(() => resolve(value)),
      (reason) => settle(() => reject(reason)),
    );
  });
}

/** Reads a body up to `maxBytes`; a longer one is cancelled and fails, never read whole. */
export async function readBounded(body: ReadableStream<Uint8Array> | null, maxBytes: number): Promise<Uint8Array<ArrayBuffer>> {
  if (!body) return new Uint8Array(0);
  const reader = body.getReader();
  const parts: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > maxBytes) {
      reader.cancel().catch(() => undefined);
      throw new Error(ANSWER_TOO_LARGE);
    }
    parts.push(value);
  }
  return joinBytes(parts, size);
}

export function joinBytes(parts: readonly Uint8Array[], size = parts.reduce((sum, part) => sum + part.length, 0)): Uint8Array<ArrayBuffer> {
  const joined = new Uint8Array(size);
  let offset = 0;
  for (const part of parts) {
    joined.set(part, offset);
    offset += part.length;
  }
  return joined;
}
