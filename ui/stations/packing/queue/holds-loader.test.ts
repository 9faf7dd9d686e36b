// @vitest-environment happy-dom
// Holds and skip counts: the 20 s throttle, the forced reload after an event burst, and a server
// without the holds route that simply has none (no error, no reloads after events).
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { jsonResponse } from "../../../core/api/api.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import { createHoldsLoader, HOLDS_EVENT_DELAY_MS, HOLDS_THROTTLE_MS } from "./holds-loader.js";
import { queueServer } from "./queue.fixture.js";

const HOLDS = {
  holds: [
    { id: "h1", orderId: "o1", reasonCode: "SONSTIGES", note: "Farbe", heldByUserId: "u", heldAt: "2027-01-01T00:00:00Z", active: true },
    { id: "h0", orderId: "o2", reasonCode: "SONSTIGES", note: "", heldByUserId: "u", heldAt: "2026-12-01T00:00:00Z", active: false },
  ],
  reasons: [{ code: "SONSTIGES", label: "Sonstiges" }],
};

let life: Lifetime;
let clock: number;
beforeEach(() => {
  vi.useFakeTimers();
  life = createLifetime();
  clock = 0;
  document.body.replaceChildren();
});
afterEach(() => {
  life.release();
  vi.useRealTimers();
});

function loaderOver(holdsRoute: () => unknown) {
  const server = queueServer([], { "GET /api/orders/holds": holdsRoute, "GET /api/orders/pack-skips": () => ({ skips: [{ orderId: "o3", skipCount: 2 }] }) });
  let drawn = 0;
  const loader = createHoldsLoader({ api: server.api, life, now: () => clock, onLoaded: () => (drawn += 1) });
  const holdRequests = () => server.sent.filter((request) => request.path === "/api/orders/holds").length;
  return { loader, holdRequests, drawn: () => drawn };
}

describe("holds loader", () => {
  it("loads at most every 20 s unless forced, and reloads once 1.5 s after a burst of events", async () => {
    const { loader, holdRequests, drawn } = loaderOver(() => HOLDS);
    await loader.loadHolds();
    expect([...loader.state.holds.keys()]).toEqual(["o1"]);
    expect(loader.state.skips.get("o3")).toBe(2);
    clock = HOLDS_THROTTLE_MS - 1;
    await loader.loadHolds();
    expect(holdRequests()).toBe(1);
    await loader.loadHolds({ force: true });
    expect(holdRequests()).toBe(2);

    loader.scheduleAfterEvent();
    loader.scheduleAfterEvent();
    await vi.advanceTimersByTimeAsync(HOLDS_EVENT_DELAY_MS);
    expect(holdRequests()).toBe(3);
    expect(drawn()).toBe(3);
  });

  it("schedules after an event that comes before the first answer", async () => {
    const { loader, holdRequests } = loaderOver(() => HOLDS);
    const first = loader.loadHolds();
    loader.scheduleAfterEvent();
    await first;
    await vi.advanceTimersByTimeAsync(HOLDS_EVENT_DELAY_MS);
    expect(holdRequests()).toBe(2);
  });

  it("takes a server without the holds route as one without holds: no toast, no reload after events", async () => {
    const { loader, holdRequests } = loaderOver(() => jsonResponse(404, { success: false, error: "Route unbekannt", code: "NOT_FOUND" }));
    await loader.loadHolds();
    expect(loader.state.available).toBe(false);
    expect(document.querySelector(".toast")).toBeNull();
    loader.scheduleAfterEvent();
    await vi.advanceTimersByTimeAsync(HOLDS_EVENT_DELAY_MS);
    expect(holdRequests()).toBe(1);
  });

  it("shows any other failure as „Auftragssperren“", async () => {
    const { loader } = loaderOver(() => jsonResponse(500, { success: false, error: "Datenbank weg", code: "INTERNAL" }));
    await loader.loadHolds();
    expect(document.querySelector(".toast-title")?.textContent).toBe("Auftragssperren");
    expect(loader.state.holds.size).toBe(0);
  });
});
