// The stream client against the simulated server over real HTTP (the page fetch of Node):
// greeting, events, a cut stream, a refused reconnect, and stop closing the server's stream.
import { afterEach, expect, it } from "vitest";
import { DEMO_EMAILS } from "../../../devserver/data/session/users.js";
import { startTestServer, type TestServer } from "../../../devserver/test-support.js";
import { appFetchStream } from "../net/app-fetch.js";
import type { ConnectionState, WmsEvent } from "./event-types.js";
import { WATCHDOG_MS, WmsEvents } from "./wms-events.js";

let server: TestServer;
let events: WmsEvents;
afterEach(async () => {
  events.stop();
  await server.stop();
});

/** Resolves once `check` holds, polling the event loop. */
async function until(check: () => boolean): Promise<void> {
  for (let i = 0; i < 500 && !check(); i++) await new Promise((resolve) => setTimeout(resolve, 10));
  expect(check()).toBe(true);
}

it("follows the server's stream, reconnects after a cut and a refusal, and closes it on stop", async () => {
  server = await startTestServer();
  const token = await server.signIn(DEMO_EMAILS.packer);
  const delays: number[] = [];
  events = new WmsEvents({
    openStream: appFetchStream,
    session: { getBaseUrl: async () => server.url, getToken: async () => token },
    // The pauses are recorded and shortened, so the test need not wait 3 s; the watchdog keeps its time.
    setTimer: (callback, delayMs) => (delayMs === WATCHDOG_MS ? setTimeout(callback, delayMs) : (delays.push(delayMs), setTimeout(callback, 10))),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  });
  const statuses: ConnectionState[] = [];
  const greetings: unknown[] = [];
  const changes: WmsEvent[] = [];
  events.on("status", (state) => statuses.push(state));
  events.on("ready", (payload) => greetings.push(payload));
  events.on("order_changed", (event) => changes.push(event));

  events.start();
  await until(() => greetings.length === 1);
  expect(statuses).toEqual(["on"]);
  await server.sim("/events", { event: "order_changed", data: { entityId: "o-1", action: "updated" } });
  await until(() => changes.length === 1);
  expect(changes[0]).toEqual({ type: "order_changed", entityId: "o-1", action: "updated" });

  await server.sim("/events/fail-next", { status: 503 });
  await server.sim("/events/cut");
  await until(() => greetings.length === 2);
  expect(statuses).toEqual(["on", "err", "on"]);
  expect(delays).toEqual([1000, 2000]);
  await server.sim("/events", { event: "order_changed", data: { entityId: "o-2" } });
  await until(() => changes.length === 2);

  events.stop();
  await until(() => server.state.emitEvent("probe") === 0);
  expect(statuses.at(-1)).toBe("off");
});
