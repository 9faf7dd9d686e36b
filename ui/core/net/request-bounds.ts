// Enforcing the request limits: the deadline that frees a stalled request, and the bounded read.
import { ANSWER_TOO_LARGE, RequestTimeoutError } from "./logic/request-limits.js";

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
