// Cost of the limiter's bookkeeping per request. Each iteration pushes a burst of BURST
// immediately-finishing requests through a fresh limiter; requests per second = hz × BURST.
// Time is virtual, so waiting for the window costs nothing but the bookkeeping itself.
import { bench, describe } from "vitest";
import { APP_REQUEST_LIMITS } from "./app-fetch.js";
import { createRequestLimiter } from "./limiter.js";

const BURST = 1000;

function virtualClock() {
  let now = 0;
  return {
    now: () => now,
    setTimer(callback: () => void, delayMs: number) {
      queueMicrotask(() => {
        now += delayMs;
        callback();
      });
    },
  };
}

async function burst(maxPerWindow: number): Promise<void> {
  const clock = virtualClock();
  const limiter = createRequestLimiter({ ...APP_REQUEST_LIMITS, maxPerWindow, ...clock });
  const done: Array<Promise<void>> = [];
  for (let i = 0; i < BURST; i++) done.push(limiter.run(() => Promise.resolve()));
  await Promise.all(done);
}

describe(`limiter: bursts of ${BURST} requests (requests/s = hz × ${BURST})`, () => {
  bench("6 concurrent, 20 per 1000 ms (window waits on a virtual clock)", () => burst(APP_REQUEST_LIMITS.maxPerWindow));
  bench("6 concurrent, no window limit", () => burst(Number.POSITIVE_INFINITY));
});
