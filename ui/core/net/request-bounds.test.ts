import { describe, expect, it } from "vitest";
import { createRequestLimiter } from "./limiter.js";
import { ANSWER_TOO_LARGE, isTimeout, REQUEST_TIMED_OUT, RequestTimeoutError } from "./logic/request-limits.js";
import { readBounded, withDeadline, type DeadlineTimers } from "./request-bounds.js";

const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** Timers the test fires by hand. */
function manualTimers() {
  let next = 1;
  const armed = new Map<number, { at: number; callback: () => void }>();
  let now = 0;
  const timers: DeadlineTimers = {
    setTimer(callback, delayMs) {
      const id = next++;
      armed.set(id, { at: now + delayMs, callback });
      return id;
    },
    clearTimer(handle) {
      armed.delete(handle as number);
    },
  };
  return {
    timers,
    armedCount: () => armed.size,
    async advance(ms: number) {
      now += ms;
      for (const [id, timer] of [...armed]) {
        if (timer.at > now) continue;
        armed.delete(id);
        timer.callback();
      }
      await flush();
    },
  };
}

/** Work that never settles by itself, like a request to a stalled server; it reports its signal. */
function stalledWork() {
  const seen: AbortSignal[] = [];
  return { seen, work: (signal: AbortSignal) => (seen.push(signal), new Promise<never>(() => undefined)) };
}

describe("withDeadline", () => {
  it("hands back the result in time and leaves no timer behind", async () => {
    const clock = manualTimers();
    await expect(withDeadline(1000, undefined, async () => "fertig", clock.timers)).resolves.toBe("fertig");
    expect(clock.armedCount()).toBe(0);
  });

  it("fails a stalled request with a German time-out when the limit passes, even if the work ignores its signal", async () => {
    const clock = manualTimers();
    const { seen, work } = stalledWork();
    const result = withDeadline(1000, undefined, work, clock.timers);
    const outcome = result.catch((reason: unknown) => reason);
    await clock.advance(999);
    expect(seen[0].aborted).toBe(false);
    await clock.advance(1);
    const reason = await outcome;
    expect(reason).toBeInstanceOf(RequestTimeoutError);
    expect((reason as Error).message).toBe(REQUEST_TIMED_OUT);
    expect(seen[0].aborted).toBe(true);
  });

  it("passes the caller's abort down and fails as the work does, not as a time-out", async () => {
    const clock = manualTimers();
    const caller = new AbortController();
    const result = withDeadline(
      1000,
      caller.signal,
      (signal) => new Promise((_, reject) => signal.addEventListener("abort", () => reject(new Error("Request cancelled")))),
      clock.timers,
    );
    caller.abort();
    await expect(result).rejects.toThrow("Request cancelled");
    expect(clock.armedCount()).toBe(0);
  });

  it.each([
    [new RequestTimeoutError(), true],
    ["Zeitüberschreitung nach 20000 ms", true],
    [new Error("Request cancelled"), false],
    ["Connection refused", false],
  ])("isTimeout(%j) is %s", (reason, expected) => {
    expect(isTimeout(reason)).toBe(expected);
  });
});

describe("request limiter with deadlines", () => {
  it("six stalled requests free their slots at the time limit; the next request then runs", async () => {
    const clock = manualTimers();
    const limiter = createRequestLimiter({ maxConcurrent: 6, maxPerWindow: 20, windowMs: 1000, now: () => 0, setTimer: () => undefined });
    const stalled = Array.from({ length: 6 }, () =>
      limiter.run(() => withDeadline(20_000, undefined, stalledWork().work, clock.timers)).catch((e: unknown) => e),
    );
    const next = limiter.run(async () => "weiter");
    expect(limiter.stats()).toMatchObject({ active: 6, queued: 1 });
    await clock.advance(20_000);
    expect((await Promise.all(stalled)).every((reason) => reason instanceof RequestTimeoutError)).toBe(true);
    await expect(next).resolves.toBe("weiter");
    expect(limiter.stats()).toMatchObject({ active: 0, queued: 0 });
  });

  it("a waiting request whose signal fires leaves the queue without ever starting", async () => {
    const limiter = createRequestLimiter({ maxConcurrent: 1, maxPerWindow: 20, windowMs: 1000, now: () => 0, setTimer: () => undefined });
    let release = () => {};
    const first = limiter.run(() => new Promise<void>((resolve) => (release = resolve)));
    const leaving = new AbortController();
    let started = false;
    const waiting = limiter.run(async () => (started = true), leaving.signal);
    leaving.abort();
    await expect(waiting).rejects.toThrow("Request cancelled");
    expect(limiter.stats().queued).toBe(0);
    release();
    await first;
    expect(started).toBe(false);
    await expect(limiter.run(async () => "frei", AbortSignal.abort())).rejects.toThrow("Request cancelled");
  });
});

describe("readBounded", () => {
  const streamOf = (...chunks: number[]) => {
    let cancelled = false;
    const stream = new ReadableStream<Uint8Array>({
      start(controller) {
        for (const size of chunks) controller.enqueue(new Uint8Array(size));
        controller.close();
      },
      cancel() {
        cancelled = true;
      },
    });
    return { stream, wasCancelled: () => cancelled };
  };

  it("reads an answer up to the limit whole", async () => {
    const { stream } = streamOf(3, 3);
    expect((await readBounded(stream, 6)).length).toBe(6);
  });

  it("stops reading an answer above the limit and cancels it", async () => {
    const { stream, wasCancelled } = streamOf(4, 4, 4);
    await expect(readBounded(stream, 6)).rejects.toThrow(ANSWER_TOO_LARGE);
    expect(wasCancelled()).toBe(true);
  });
});
