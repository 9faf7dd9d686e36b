// A lifetime collects everything a view (or any other part with a beginning and an end) starts,
// and ends all of it at once: listeners through its abort signal, timers, streams and
// subscriptions through their releases, and the lifetimes of its parts as children.
import type { Release } from "./logic/release.js";

export type { Release };

export interface Lifetime {
  /** Aborted when the lifetime ends: hand it to addEventListener, fetch and the element builder. */
  readonly signal: AbortSignal;
  /** True once the lifetime has ended. */
  readonly released: boolean;
  /**
   * Runs `release` when the lifetime ends, at once when it already has. Returns a release that
   * runs it earlier and forgets it.
   */
  add(release: Release): Release;
  /** A timeout that the end of the lifetime clears; returns its early release. */
  setTimeout(callback: () => void, ms: number): Release;
  /** An interval that the end of the lifetime clears; returns its early release. */
  setInterval(callback: () => void, ms: number): Release;
  /** A lifetime that ends with this one at the latest, or earlier by its own release. */
  child(): Lifetime;
  /** The callback, doing nothing once the lifetime has ended: for answers that arrive late. */
  ifAlive<A extends unknown[]>(callback: (...args: A) => void): (...args: A) => void;
  /**
   * Ends the lifetime: aborts the signal, then runs the releases, newest first. A release that
   * fails is reported and the others still run. Only the first call does anything.
   */
  readonly release: () => void;
}

export function createLifetime(): Lifetime {
  return makeLifetime(() => {});
}

function makeLifetime(detach: () => void): Lifetime {
  const controller = new AbortController();
  const releases = new Set<Release>();

  /** Keeps `release` until the end; returns the function that forgets it without running it. */
  function keep(release: Release): () => void {
    if (controller.signal.aborted) {
      runQuietly(release);
      return () => {};
    }
    const entry: Release = () => release();
    releases.add(entry);
    return () => void releases.delete(entry);
  }

  function add(release: Release): Release {
    let done = false;
    const once: Release = () => {
      if (done) return;
      done = true;
      return release();
    };
    const forget = keep(once);
    return () => {
      forget();
      return once();
    };
  }

  function timer(
    start: (tick: () => void) => ReturnType<typeof setTimeout>,
    stop: (handle: ReturnType<typeof setTimeout>) => void,
    callback: () => void,
    once: boolean,
  ): Release {
    if (controller.signal.aborted) return () => {};
    let forget = () => {};
    const handle = start(() => {
      if (once) forget();
      callback();
    });
    forget = keep(() => stop(handle));
    return () => {
      forget();
      stop(handle);
    };
  }

  const lifetime: Lifetime = {
    signal: controller.signal,
    get released() {
      return controller.signal.aborted;
    },
    add,
    setTimeout: (callback, ms) =>
      timer(
        (tick) => globalThis.setTimeout(tick, ms),
        (handle) => globalThis.clearTimeout(handle),
        callback,
        true,
      ),
    setInterval: (callback, ms) =>
      timer(
        (tick) => globalThis.setInterval(tick, ms),
        (handle) => globalThis.clearInterval(handle),
        callback,
        false,
      ),
    child() {
      let forget = () => {};
      const child = makeLifetime(() => forget());
      forget = keep(child.release);
      return child;
    },
    ifAlive:
      (callback) =>
      (...args) => {
        if (!controller.signal.aborted) callback(...args);
      },
    release() {
      if (controller.signal.aborted) return;
      controller.abort();
      detach();
      const pending = [...releases].reverse();
      releases.clear();
      for (const release of pending) runQuietly(release);
    },
  };
  return lifetime;
}

function runQuietly(release: Release): void {
  try {
    const ending = release();
    if (ending) ending.catch(reportFailure);
  } catch (error) {
    reportFailure(error);
  }
}

function reportFailure(error: unknown): void {
  console.error("lifetime: a release failed:", error);
}
