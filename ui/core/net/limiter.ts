// Keeps the station below the server's per-address rate limit: at most `maxConcurrent` requests
// in flight and at most `maxPerWindow` starts in any sliding window of `windowMs`, strictly
// first come, first served. A slot is held until its task settles, so tasks must be bounded in
// time; a task whose signal fires while it still waits leaves the queue without starting.
import { cancelledError } from "./http-response.js";

export interface RequestLimiterOptions {
  maxConcurrent: number;
  maxPerWindow: number;
  windowMs: number;
  /** Monotonic milliseconds. */
  now?: () => number;
  setTimer?: (callback: () => void, delayMs: number) => unknown;
}

export interface RequestLimiterStats {
  active: number;
  queued: number;
  startsInWindow: number;
}

export interface RequestLimiter {
  /** Settles with the task's own result once the task was allowed to start and finished. */
  run<T>(task: () => T | PromiseLike<T>, signal?: AbortSignal | null): Promise<T>;
  stats(): RequestLimiterStats;
}

interface Waiting {
  task: () => unknown;
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
  /** Ends the waiting's link to its signal once it starts. */
  detach: () => void;
}

export function createRequestLimiter({
  maxConcurrent,
  maxPerWindow,
  windowMs,
  // A monotonic clock: a wall-clock jump backwards would otherwise hold the queue for that long.
  now = () => performance.now(),
  setTimer = (callback, delayMs) => setTimeout(callback, delayMs),
}: RequestLimiterOptions): RequestLimiter {
  const queue: Waiting[] = [];
  const starts: number[] = []; // ascending start times inside the current window
  let active = 0;
  let timerArmed = false;

  function dropExpiredStarts(time: number): void {
    while (starts.length > 0 && time - starts[0] >= windowMs) starts.shift();
  }

  function wakeUpIn(delayMs: number): void {
    if (timerArmed) return;
    timerArmed = true;
    setTimer(
      () => {
        timerArmed = false;
        pump();
      },
      Math.max(0, delayMs),
    );
  }

  function start(entry: Waiting): void {
    let result: Promise<unknown>;
    try {
      result = Promise.resolve(entry.task());
    } catch (reason) {
      result = Promise.reject(reason); // fails immediately: settles like any other failure
    }
    result.then(entry.resolve, entry.reject).then(() => {
      active--;
      pump();
    });
  }

  function pump(): void {
    while (queue.length > 0 && active < maxConcurrent) {
      const time = now();
      dropExpiredStarts(time);
      if (starts.length >= maxPerWindow) {
        wakeUpIn(starts[0] + windowMs - time);
        return;
      }
      const entry = queue.shift()!;
      entry.detach();
      active++;
      starts.push(time);
      start(entry);
    }
  }

  return {
    run<T>(task: () => T | PromiseLike<T>, signal?: AbortSignal | null): Promise<T> {
      return new Promise<T>((resolve, reject) => {
        if (signal?.aborted) {
          reject(cancelledError());
          return;
        }
        const leaveQueue = () => {
          const index = queue.indexOf(entry);
          if (index >= 0) queue.splice(index, 1);
          reject(cancelledError());
        };
        const entry: Waiting = {
          task,
          resolve: resolve as (value: unknown) => void,
          reject,
          detach: () => signal?.removeEventListener("abort", leaveQueue),
        };
        signal?.addEventListener("abort", leaveQueue, { once: true });
        queue.push(entry);
        pump();
      });
    },
    stats() {
      dropExpiredStarts(now());
      return { active, queued: queue.length, startsInWindow: starts.length };
    },
  };
}
