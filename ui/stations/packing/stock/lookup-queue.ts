// Background stock lookups of the list, worked off a few at a time so the server is never asked
// for hundreds at once. The newest request goes first (the rows just drawn are the ones on
// screen), and a request that is no longer wanted when its turn comes is skipped.
import type { Lifetime } from "../../../core/kit/lifetime.js";

export const LOOKUPS_AT_ONCE = 3;

export interface LookupQueue {
  /** Queues `task`; `wanted` is asked when its turn comes. Settles once the task ran or was skipped. */
  push(task: () => Promise<unknown>, wanted: () => boolean): Promise<void>;
}

interface Waiting {
  task: () => Promise<unknown>;
  wanted: () => boolean;
  done: () => void;
}

export function createLookupQueue(lifetime: Lifetime, limit = LOOKUPS_AT_ONCE): LookupQueue {
  const waiting: Waiting[] = [];
  let running = 0;
  let scheduled = false;

  // Pushes of one draw are gathered first, so that the last row drawn really goes first.
  function schedule(): void {
    if (scheduled) return;
    scheduled = true;
    lifetime.setTimeout(() => {
      scheduled = false;
      pump();
    }, 0);
  }

  function pump(): void {
    while (!lifetime.released && running < limit && waiting.length > 0) {
      const next = waiting.pop()!;
      if (!next.wanted()) {
        next.done();
        continue;
      }
      running++;
      void next
        .task()
        .catch(() => {})
        .finally(() => {
          running--;
          next.done();
          pump();
        });
    }
  }

  return {
    push(task, wanted) {
      return new Promise<void>((done) => {
        waiting.push({ task, wanted, done });
        schedule();
      });
    },
  };
}
