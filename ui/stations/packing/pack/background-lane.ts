// The lane of the pack view's background lookups (pictures, EANs, bins, packing notes, titles).
// The station's request limiter serves strictly in order, so a long order's hundreds of lookups
// would queue every scan behind them; here at most two run at a time and they start at most every
// 80 ms, which leaves the larger part of the server's limit to the scans.
import type { Lifetime } from "../../../core/kit/lifetime.js";

export type Lane = <T>(task: () => Promise<T>) => Promise<T>;

export const LANE_PARALLEL = 2;
export const LANE_SPACING_MS = 80;

export function backgroundLane(life: Lifetime, { parallel = LANE_PARALLEL, spacingMs = LANE_SPACING_MS } = {}): Lane {
  const waiting: Array<() => void> = [];
  let running = 0;
  let nextStart = 0;
  let timerArmed = false;

  function pump(): void {
    if (life.released) return;
    while (running < parallel && waiting.length > 0) {
      const wait = nextStart - performance.now();
      if (wait > 0) {
        if (!timerArmed) {
          timerArmed = true;
          life.setTimeout(() => {
            timerArmed = false;
            pump();
          }, wait);
        }
        return;
      }
      nextStart = performance.now() + spacingMs;
      running += 1;
      waiting.shift()!();
    }
  }

  return (task) =>
    new Promise((resolve, reject) => {
      waiting.push(() => {
        task()
          .then(resolve, reject)
          .finally(() => {
            running -= 1;
            pump();
          });
      });
      pump();
    });
}
