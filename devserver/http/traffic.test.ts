import { afterEach, describe, expect, it } from "vitest";
import { DEMO_EMAILS } from "../data/session/users.js";
import { openStream, startTestServer, type TestServer } from "../test-support.js";
import { DEFAULT_RATE_LIMIT, maxWithinWindow, TrafficMonitor } from "./traffic.js";

describe("maxWithinWindow", () => {
  it.each([
    [[], 1000, 0],
    [[5], 1000, 1],
    [[0, 999], 1000, 2],
    [[0, 1000], 1000, 1],
    [[0, 10, 20, 1005, 1010], 1000, 3],
    [[0, 10, 20, 999, 1010], 1000, 4],
    [[0, 0, 0, 500, 2000], 1000, 4],
    [[0, 100, 200, 300], 100, 1],
  ])("%j in %i ms → %i", (times, windowMs, expected) => {
    expect(maxWithinWindow(times, windowMs)).toBe(expected);
  });
});

describe("TrafficMonitor", () => {
  it("refuses the 11th request in flight and admits again once one ended", () => {
    let clock = 0;
    const monitor = new TrafficMonitor(() => clock, DEFAULT_RATE_LIMIT);
    const finishes = Array.from({ length: 10 }, () => monitor.begin("10.0.0.1", { inFlight: true }));
    expect(finishes.every((f) => f !== null)).toBe(true);
    expect(monitor.begin("10.0.0.1", { inFlight: true })).toBeNull();
    expect(monitor.begin("10.0.0.2", { inFlight: true })).not.toBeNull();
    finishes[0]!();
    finishes[0]!();
    clock = 1;
    expect(monitor.begin("10.0.0.1", { inFlight: true })).not.toBeNull();
    expect(monitor.begin("10.0.0.1", { inFlight: true })).toBeNull();
  });

  it("refuses the 31st start within 1000 ms and admits again when the first start left the window", () => {
    let clock = 0;
    const monitor = new TrafficMonitor(() => clock, DEFAULT_RATE_LIMIT);
    for (let i = 0; i < 30; i++) {
      clock = i;
      monitor.begin("10.0.0.1", { inFlight: true })!();
    }
    clock = 999;
    expect(monitor.begin("10.0.0.1", { inFlight: true })).toBeNull();
    clock = 1000;
    expect(monitor.begin("10.0.0.1", { inFlight: true })).not.toBeNull();
    expect(monitor.stats(1000)).toMatchObject({ total: 32, refused: 1, maxInFlight: 1, maxStartsInWindow: 31 });
  });
});

describe("rate limit over HTTP", () => {
  let server: TestServer;
  afterEach(() => server.stop());

  it("starts with the server's limit: 10 in flight, 30 starts per 1000 ms", async () => {
    server = await startTestServer();
    expect((await server.call("/__sim/rate-limit")).body.data).toEqual({ maxInFlight: 10, maxStarts: 30, windowMs: 1000 });
  });

  it("refuses a client above the in-flight limit with 429 and records the maxima", async () => {
    server = await startTestServer();
    const token = await server.signIn(DEMO_EMAILS.packer);
    await server.sim("/stats/reset");
    await server.sim("/rate-limit", { maxInFlight: 3 });
    await server.sim("/faults", { path: "/api/warehouses", delayMs: 300 });

    const answers = await Promise.all(Array.from({ length: 5 }, () => server.call("/api/warehouses", { token })));
    const refused = answers.filter((a) => a.status === 429);
    expect(answers.filter((a) => a.status === 200)).toHaveLength(3);
    expect(refused).toHaveLength(2);
    expect(refused[0].body).toEqual({ success: false, error: "Zu viele Anfragen", code: "RATE_LIMITED" });

    const stats = (await server.call("/__sim/stats")).body.data;
    expect(stats).toMatchObject({ maxInFlight: 3, total: 5, refused: 2 });
    expect(stats.clients["127.0.0.1"]).toMatchObject({ maxInFlight: 3, total: 5, refused: 2 });
  });

  it("counts starts per window of the asked length", async () => {
    let clock = 0;
    server = await startTestServer({ now: () => clock });
    const burst = () => Promise.all([1, 2, 3].map(() => server.call("/api/auth/me-tenant")));
    await burst();
    clock = 500;
    await burst();

    const figures = async (query: string) => (await server.call(`/__sim/stats${query}`)).body.data;
    expect(await figures("")).toMatchObject({ windowMs: 1000, maxStartsInWindow: 6, total: 6 });
    expect(await figures("?windowMs=500")).toMatchObject({ windowMs: 500, maxStartsInWindow: 3 });
    expect(await figures("?windowMs=501")).toMatchObject({ maxStartsInWindow: 6 });
    expect((await server.call("/__sim/stats?windowMs=0")).status).toBe(422);
  });

  it("refuses starts above the window limit", async () => {
    let clock = 0;
    server = await startTestServer({ now: () => clock });
    await server.sim("/rate-limit", { maxStarts: 2, windowMs: 1000 });
    const status = async () => (await server.call("/api/auth/me-tenant")).status;
    expect([await status(), await status(), await status()]).toEqual([401, 401, 429]);
    clock = 1000;
    expect(await status()).toBe(401);
  });

  it("leaves the test controls out and counts the event stream as a start but never in flight", async () => {
    server = await startTestServer();
    const token = await server.signIn(DEMO_EMAILS.packer);
    await server.sim("/stats/reset");
    await server.sim("/rate-limit", { maxInFlight: 1 });
    const stream = await openStream(server.url, token);
    expect(stream.status).toBe(200);
    // The open stream does not use up the one slot.
    expect((await server.call("/api/warehouses", { token })).status).toBe(200);
    stream.close();
    const stats = (await server.call("/__sim/stats")).body.data;
    expect(stats).toMatchObject({ total: 2, refused: 0, maxInFlight: 1 });
  });

  it("resets the figures without touching the limit", async () => {
    server = await startTestServer();
    await server.sim("/rate-limit", { maxStarts: 5 });
    await server.call("/api/auth/me-tenant");
    await server.sim("/stats/reset");
    expect((await server.call("/__sim/stats")).body.data).toMatchObject({ total: 0, maxStartsInWindow: 0, clients: {} });
    expect((await server.call("/__sim/rate-limit")).body.data.maxStarts).toBe(5);
  });
});
