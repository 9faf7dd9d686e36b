// Holds and skip counts of the queue: loaded at most every 20 s unless forced, and once more
// 1.5 s after a burst of "order_changed" events (holds set at other stations arrive that way).
// A server without the holds route simply has no holds; skip counts never report errors.
import type { Api } from "../../../core/api/api.js";
import { isUnknownRoute } from "../../../core/api/error.js";
import { errorToast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { OrderHold } from "../logic/queue-fact.js";
import { holdsByOrderId, readHoldReasons, skipCountsByOrderId, type HoldReason } from "../logic/queue-holds.js";

export const HOLDS_THROTTLE_MS = 20_000;
export const HOLDS_EVENT_DELAY_MS = 1_500;

export interface HoldsState {
  available: boolean;
  holds: ReadonlyMap<string, OrderHold>;
  reasons: readonly HoldReason[];
  skips: ReadonlyMap<string, number>;
}

export interface HoldsLoader {
  readonly state: HoldsState;
  /** Loads unless the last load is younger than 20 s; `force` loads anyway. Resolves when done. */
  loadHolds(options?: { force?: boolean }): Promise<void>;
  /**
   * After an "order_changed": one forced load 1.5 s later (events meanwhile start no new timer),
   * unless the server is known to have no holds.
   */
  scheduleAfterEvent(): void;
}

function dataOf(answer: unknown): Record<string, unknown> {
  const data = (answer as { data?: unknown } | null)?.data;
  return data !== null && typeof data === "object" ? (data as Record<string, unknown>) : {};
}

export function createHoldsLoader(deps: {
  api: Api;
  life: Lifetime;
  now?: () => number;
  /** Called after every load, when the view should redraw. */
  onLoaded: () => void;
}): HoldsLoader {
  const now = deps.now ?? Date.now;
  const state: HoldsState = { available: false, holds: new Map(), reasons: [], skips: new Map() };
  let lastLoad = -Infinity;
  let running: Promise<void> | null = null;
  let eventTimer = false;

  async function load(): Promise<void> {
    const options = { signal: deps.life.signal };
    try {
      const data = dataOf(await deps.api.orderHolds(options));
      state.available = true;
      state.holds = holdsByOrderId(data.holds);
      state.reasons = readHoldReasons(data.reasons);
    } catch (error) {
      state.available = false;
      state.holds = new Map();
      if (!deps.life.released && !isUnknownRoute(error)) errorToast(error, "Auftragssperren");
    }
    try {
      state.skips = skipCountsByOrderId(dataOf(await deps.api.packSkips(options)).skips);
    } catch {
      state.skips = new Map();
    }
    if (!deps.life.released) deps.onLoaded();
  }

  function loadHolds({ force = false } = {}): Promise<void> {
    // A forced load asked for while one runs (say, right after a release) must see the newer state.
    if (running) return force ? running.then(() => loadHolds({ force })) : running;
    if (!force && now() - lastLoad < HOLDS_THROTTLE_MS) return Promise.resolve();
    lastLoad = now();
    running = load().finally(() => (running = null));
    return running;
  }

  return {
    state,
    loadHolds,
    scheduleAfterEvent() {
      // Before the first answer it is not known yet whether the server has holds: schedule then too.
      if (eventTimer || (!state.available && lastLoad !== -Infinity && !running)) return;
      eventTimer = true;
      deps.life.setTimeout(() => {
        eventTimer = false;
        void loadHolds({ force: true });
      }, HOLDS_EVENT_DELAY_MS);
    },
  };
}
