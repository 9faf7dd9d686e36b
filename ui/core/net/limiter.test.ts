import { describe, expect, it } from "vitest";
import { createRequestLimiter } from "./limiter.js";

const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** A hand-driven clock and timer queue. */
function manualTime() {
  let now = 0;
  const timers: Array<{ at: number; callback: () => void }> = [];
  return {
    now: () => now,
    setTimer(callback: () => void, delayMs: number) {
      timers.push({ at: now + delayMs, callback });
    },
    armedTimers: () => timers.length,
    async advanceTo(time: number) {
      for (;;) {
        timers.sort((a, b) => a.at - b.at);
        if (timers.length === 0 || timers[0].at > time) break;
        const due = timers.shift()!;
        now = due.at;
        due.callback();
        await flush();
      }
      now = time;
      await flush();
    },
  };
}

/** Tasks that record when they started and finish when the test says so. */
function controlledTasks(now: () => number) {
  const started: Array<{ index: number; at: number }> = [];
  const running: Array<() => void> = [];
  return {
    started,
    task: (index: number) => () =>
      new Promise<number>((resolve) => {
        started.push({ index, at: now() });
        running.push(() => resolve(index));
      }),
    async finishOldest() {
      running.shift()?.();
      await flush();
    },
  };
}

function limiterWith(time: ReturnType<typeof manualTime>, maxConcurrent = 6) {
  return createRequestLimiter({ maxConcurrent, maxPerWindow: 20, windowMs: 1000, now: time.now, setTimer: time.setTimer });
}

describe("request limiter", () => {
  it("25 at once: 6 start, each finish lets the next start, the 21st waits until the first start is 1000 ms old", async () => {
    const time = manualTime();
    const limiter = limiterWith(time);
    const tasks = controlledTasks(time.now);
    const results = Array.from({ length: 25 }, (_, i) => limiter.run(tasks.task(i)));
    expect(tasks.started).toHaveLength(6);
    expect(limiter.stats()).toEqual({ active: 6, queued: 19, startsInWindow: 6 });

    for (let finished = 1; finished <= 15; finished++) {
      await time.advanceTo(10 * finished);
      await tasks.finishOldest();
      expect(tasks.started).toHaveLength(Math.min(6 + finished, 20));
    }
    expect(limiter.stats()).toEqual({ active: 5, queued: 5, startsInWindow: 20 });
    expect(time.armedTimers()).toBe(1);

    await time.advanceTo(999);
    expect(tasks.started).toHaveLength(20);
    await time.advanceTo(1000);
    expect(tasks.started).toHaveLength(21);
    expect(tasks.started[20].at).toBe(1000);

    // Drain at a steady pace; the limits must hold over the whole run.
    for (let clock = 1050; limiter.stats().active + limiter.stats().queued > 0 && clock < 10_000; clock += 50) {
      await time.advanceTo(clock);
      await tasks.finishOldest();
      expect(limiter.stats().active).toBeLessThanOrEqual(6);
    }
    expect(await Promise.all(results)).toEqual(Array.from({ length: 25 }, (_, i) => i));
    expect(tasks.started.map((s) => s.index)).toEqual(Array.from({ length: 25 }, (_, i) => i)); // first come, first served
    const starts = tasks.started.map((s) => s.at);
    for (let i = 20; i < starts.length; i++) expect(starts[i] - starts[i - 20]).toBeGreaterThanOrEqual(1000);
  });

  it("a task that fails synchronously frees its slot and reaches its caller", async () => {
    const time = manualTime();
    const limiter = limiterWith(time, 1);
    const failure = new Error("kaputt");
    const failing = limiter.run(() => {
      throw failure;
    });
    const next = limiter.run(() => "weiter");
    await expect(failing).rejects.toBe(failure);
    await expect(next).resolves.toBe("weiter");
    expect(limiter.stats()).toEqual({ active: 0, queued: 0, startsInWindow: 2 });
  });

  it("passes a rejected task's failure through and keeps going", async () => {
    const time = manualTime();
    const limiter = limiterWith(time, 1);
    const results = await Promise.allSettled([limiter.run(() => Promise.reject(new Error("404"))), limiter.run(async () => 7)]);
    expect(results.map((r) => r.status)).toEqual(["rejected", "fulfilled"]);
  });

  it("forgets starts once they are a window old", async () => {
    const time = manualTime();
    const limiter = limiterWith(time);
    await Promise.all(Array.from({ length: 3 }, () => limiter.run(() => undefined)));
    await time.advanceTo(999);
    expect(limiter.stats().startsInWindow).toBe(3);
    await time.advanceTo(1000);
    expect(limiter.stats().startsInWindow).toBe(0);
  });
});
