// The one carrier status every part of the station reads: the header light, the packing table's
// carrier tiles and the label without an order. Loaded at most every 30 s unless forced; a server
// without the route switches the feature off quietly, any other failure keeps what was known.
import { api } from "../api/api.js";
import { isUnknownRoute } from "../api/error.js";
import type { Release } from "../kit/logic/release.js";
import { readCarrierStatus, type Incident, type IncidentState } from "./logic/carrier-status.js";

export const CARRIER_STATUS_INTERVAL_MS = 30_000;

export interface CarrierStatusState {
  /** The server knows the route. */
  available: boolean;
  incidents: Incident[];
  states: Record<string, IncidentState>;
  /** When the last successful load ended; null before any. */
  loadedAt: number | null;
}

export type CarrierStatusListener = (state: CarrierStatusState) => void;

export interface CarrierStatusDeps {
  /** The status answer's envelope. */
  load(): Promise<unknown>;
  now?(): number;
}

export interface CarrierStatusStore {
  current(): CarrierStatusState;
  subscribe(listener: CarrierStatusListener): Release;
  refresh(force?: boolean): Promise<CarrierStatusState>;
}

const SWITCHED_OFF: Omit<CarrierStatusState, "loadedAt"> = { available: false, incidents: [], states: {} };

function envelopeData(answer: unknown): unknown {
  return typeof answer === "object" && answer !== null ? (answer as { data?: unknown }).data : undefined;
}

export function createCarrierStatusStore({ load, now = () => Date.now() }: CarrierStatusDeps): CarrierStatusStore {
  // Off until the server has answered once: an older server never shows the light at all.
  let state: CarrierStatusState = { ...SWITCHED_OFF, loadedAt: null };
  let lastStart: number | null = null;
  let running: Promise<CarrierStatusState> | null = null;
  let ticket = 0;
  const listeners = new Set<CarrierStatusListener>();

  function notify(): void {
    for (const listener of [...listeners]) {
      try {
        listener(state);
      } catch (error) {
        console.error("carrier status listener failed:", error);
      }
    }
  }

  async function run(): Promise<CarrierStatusState> {
    const mine = ++ticket;
    lastStart = now();
    try {
      const answer = readCarrierStatus(envelopeData(await load()));
      // A forced load that started later has the fresher word.
      if (mine === ticket) state = { available: true, ...answer, loadedAt: now() };
    } catch (error) {
      if (mine === ticket && isUnknownRoute(error)) state = { ...SWITCHED_OFF, loadedAt: state.loadedAt };
      else if (mine === ticket) console.warn("carrier status not loaded:", error);
    }
    notify();
    return state;
  }

  return {
    current: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    refresh(force = false) {
      if (!force) {
        if (running) return running;
        if (lastStart !== null && now() - lastStart < CARRIER_STATUS_INTERVAL_MS) return Promise.resolve(state);
      }
      const started = run().finally(() => {
        if (running === started) running = null;
      });
      running = started;
      return started;
    },
  };
}

const shared = createCarrierStatusStore({ load: () => api.carrierIncidents() });

export function carrierStatus(): CarrierStatusState {
  return shared.current();
}

export function onCarrierStatus(listener: CarrierStatusListener): Release {
  return shared.subscribe(listener);
}

export function refreshCarrierStatus(force = false): Promise<CarrierStatusState> {
  return shared.refresh(force);
}
