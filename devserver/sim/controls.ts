// Test controls under /__sim/: reset, faults, traffic figures and limit, events.
// Served to loopback peers only; nothing here counts as client traffic.
import { HttpError, ok } from "../http/reply.js";
import { publicRoute, type Route } from "../http/router.js";
import type { RateLimit } from "../http/traffic.js";
import { objectBody, positiveInteger } from "./control-body.js";
import { ORDER_SIM_ROUTES } from "./order-controls.js";
import { PACK_OVERRIDE_SIM_ROUTES } from "../routes/packing/pack-overrides.js";
import { CARRIER_LABEL_SIM_ROUTES } from "../routes/carriers/carrier-labels.js";
import { MANUAL_LABEL_SIM_ROUTES } from "../routes/carriers/manual-labels.js";
import { PACKWAGEN_SIM_ROUTES } from "./packwagen-controls.js";
import { CUSTOMS_SIM_ROUTES } from "./customs-controls.js";

function errorStatus(value: unknown): number {
  if (typeof value !== "number" || !Number.isInteger(value) || value < 400 || value > 599) {
    throw new HttpError(422, "status must be an HTTP error status (400–599)", "INVALID_REQUEST");
  }
  return value;
}

export const SIM_ROUTES: Route[] = [
  ...ORDER_SIM_ROUTES,
  ...PACK_OVERRIDE_SIM_ROUTES,
  ...CARRIER_LABEL_SIM_ROUTES,
  ...MANUAL_LABEL_SIM_ROUTES,
  ...PACKWAGEN_SIM_ROUTES,
  ...CUSTOMS_SIM_ROUTES,

  publicRoute("POST", "/__sim/reset", ({ state }) => {
    state.reset();
    return ok({ reset: true });
  }),

  publicRoute("GET", "/__sim/faults", ({ state }) => ok(state.faults.list())),
  publicRoute("POST", "/__sim/faults", ({ state, body }) => ok(state.faults.add(body), 201)),
  publicRoute("DELETE", "/__sim/faults", ({ state }) => ok({ cleared: state.faults.clear() })),

  publicRoute("GET", "/__sim/stats", ({ state, query }) => {
    const windowMs = positiveInteger(query.has("windowMs") ? Number(query.get("windowMs")) : undefined, "windowMs");
    return ok(state.traffic.stats(windowMs ?? 1000));
  }),
  publicRoute("POST", "/__sim/stats/reset", ({ state }) => {
    state.traffic.resetStats();
    return ok({ reset: true });
  }),

  publicRoute("GET", "/__sim/rate-limit", ({ state }) => ok(state.traffic.currentLimit)),
  publicRoute("POST", "/__sim/rate-limit", ({ state, body }) => {
    const input = objectBody(body);
    const change: Partial<RateLimit> = {};
    for (const name of ["maxInFlight", "maxStarts", "windowMs"] as const) {
      const value = positiveInteger(input[name], name);
      if (value !== undefined) change[name] = value;
    }
    state.traffic.setLimit(change);
    return ok(state.traffic.currentLimit);
  }),

  publicRoute("POST", "/__sim/events", ({ state, body }) => {
    const input = objectBody(body);
    if (typeof input.event !== "string" || input.event.trim() === "") {
      throw new HttpError(422, "event must be a non-empty name", "INVALID_REQUEST");
    }
    const data = objectBody(input.data);
    const tenantId = typeof input.tenantId === "string" ? input.tenantId : undefined;
    return ok({ delivered: state.emitEvent(input.event, data, { tenantId }) });
  }),
  publicRoute("POST", "/__sim/events/cut", ({ state }) => ok({ closed: state.events.cut() })),
  publicRoute("POST", "/__sim/events/silence", ({ state }) => ok({ silenced: state.events.silence() })),
  publicRoute("POST", "/__sim/events/endless-line", ({ state, body }) => {
    const bytes = objectBody(body).bytes;
    if (typeof bytes !== "number" || !Number.isInteger(bytes) || bytes < 1 || bytes > 64 * 1024 * 1024) {
      throw new HttpError(422, "bytes must be an integer from 1 to 67108864", "INVALID_REQUEST");
    }
    return ok({ streams: state.events.endlessLine(bytes) });
  }),
  publicRoute("POST", "/__sim/events/fail-next", ({ state, body }) => {
    const status = errorStatus(objectBody(body).status);
    state.events.failNext(status);
    return ok({ status });
  }),
];
