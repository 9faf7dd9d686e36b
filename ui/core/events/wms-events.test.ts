import { afterEach, describe, expect, it, vi } from "vitest";
import type { AppRequestInit } from "../net/request-init.js";
import type { ConnectionState, WmsEvent } from "./event-types.js";
import { WATCHDOG_MS, WmsEvents } from "./wms-events.js";

const encode = (text: string) => new TextEncoder().encode(text);

/** Lets the loop run until it waits for the next stream answer, chunk or timer. */
const settle = async () => {
  for (let i = 0; i < 5; i++) await new Promise((resolve) => setTimeout(resolve, 0));
};

interface Attempt {
  url: string;
  init: AppRequestInit;
  answer(response: Response): Promise<void>;
  refuse(): Promise<void>;
}

function streamBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = {
    cancelled: false,
    stream: new ReadableStream<Uint8Array>({
      start: (c) => void (controller = c),
      cancel: () => void (body.cancelled = true),
    }),
    async send(text: string) {
      controller.enqueue(encode(text));
      await settle();
    },
    async end() {
      controller.close();
      await settle();
    },
    async break() {
      controller.error(new Error("connection reset"));
      await settle();
    },
  };
  return body;
}

/** A stream client over a scripted transport and a manual timer queue. */
function harness() {
  const session = { baseUrl: "http://wms.test", token: "token-1" as string | null };
  const attempts: Attempt[] = [];
  const timers: Array<{ callback: () => void; delayMs: number }> = [];
  const delays: number[] = [];
  const statuses: ConnectionState[] = [];

  const events = new WmsEvents({
    openStream: (url, init) =>
      new Promise<Response>((resolve, reject) => {
        attempts.push({
          url,
          init,
          answer: async (response) => (resolve(response), settle()),
          refuse: async () => (reject(new TypeError("fetch failed")), settle()),
        });
      }),
    session: { getBaseUrl: async () => session.baseUrl, getToken: async () => session.token },
    setTimer(callback, delayMs) {
      const timer = { callback, delayMs };
      timers.push(timer);
      if (delayMs !== WATCHDOG_MS) delays.push(delayMs);
      return timer;
    },
    clearTimer: (timer) => void timers.splice(timers.indexOf(timer as (typeof timers)[number]), 1),
  });
  events.on("status", (state) => statuses.push(state));

  return {
    events,
    session,
    attempts,
    timers,
    delays,
    statuses,
    lastAttempt: () => attempts[attempts.length - 1],
    async start() {
      events.start();
      await settle();
    },
    /** Lets the pending reconnect wait run out. */
    async elapse() {
      const waits = timers.filter((timer) => timer.delayMs !== WATCHDOG_MS);
      expect(waits).toHaveLength(1);
      timers.splice(timers.indexOf(waits[0]), 1);
      waits[0].callback();
      await settle();
    },
    /** The watchdogs now armed; `silence` lets the connection's run out. */
    watchdogs: () => timers.filter((timer) => timer.delayMs === WATCHDOG_MS),
    async silence() {
      const [watchdog] = timers.filter((timer) => timer.delayMs === WATCHDOG_MS);
      expect(watchdog).toBeDefined();
      timers.splice(timers.indexOf(watchdog), 1);
      watchdog.callback();
      await settle();
    },
    /** Answers the pending attempt with an open stream. */
    async connect() {
      const body = streamBody();
      await attempts[attempts.length - 1].answer(new Response(body.stream, { status: 200 }));
      return body;
    },
  };
}

afterEach(() => vi.restoreAllMocks());

describe("connection loop", () => {
  it("requests the stream with the base URL and token read afresh for every attempt", async () => {
    const t = harness();
    await t.start();
    expect(t.lastAttempt().url).toBe("http://wms.test/api/wms/events");
    expect(t.lastAttempt().init).toMatchObject({
      method: "GET",
      headers: { Accept: "text/event-stream", Authorization: "Bearer token-1" },
    });
    expect(t.lastAttempt().init.signal).toBeInstanceOf(AbortSignal);

    t.session.baseUrl = "http://other.test";
    t.session.token = null;
    await t.lastAttempt().refuse();
    await t.elapse();
    expect(t.lastAttempt().url).toBe("http://other.test/api/wms/events");
    expect(t.lastAttempt().init.headers).toEqual({ Accept: "text/event-stream" });
  });

  it("waits 1, 2 and 3 s after three failed attempts (refused, 503, 401); a 401 says the session has ended", async () => {
    const t = harness();
    await t.start();
    await t.lastAttempt().refuse();
    await t.elapse();
    const unavailable = streamBody();
    await t.lastAttempt().answer(new Response(unavailable.stream, { status: 503 }));
    expect(unavailable.cancelled).toBe(true);
    await t.elapse();
    await t.lastAttempt().answer(new Response('{"success":false}', { status: 401 }));
    expect(t.attempts).toHaveLength(3);
    expect(t.delays).toEqual([1000, 2000, 3000]);
    expect(t.statuses).toEqual(["err", "err", "ended"]);
  });

  it("drops a connection that delivered nothing for 45 s and connects again; data and keep-alives hold it open", async () => {
    const t = harness();
    await t.start();
    const body = await t.connect();
    await body.send(": keep-alive\n\n");
    await body.send('data: {"type":"order_changed"}\n\n');
    expect(t.watchdogs()).toHaveLength(1); // re-armed, never piled up
    expect(t.statuses).toEqual(["on"]);

    await t.silence();
    expect(body.cancelled).toBe(true);
    expect(t.statuses).toEqual(["on", "err"]);
    expect(t.delays).toEqual([1000]);
    await t.elapse();
    expect(t.attempts).toHaveLength(2);
  });

  it("drops a connection whose frame never ends instead of buffering it, and connects again", async () => {
    const t = harness();
    const wms: WmsEvent[] = [];
    t.events.on("wms", (event) => wms.push(event));
    await t.start();
    const body = await t.connect();
    const line = "x".repeat(256 * 1024);
    for (let i = 0; i < 8 && !body.cancelled; i++) await body.send(i === 0 ? `data: ${line}` : line);
    expect(body.cancelled).toBe(true);
    expect(t.statuses).toEqual(["on", "err"]);
    await t.elapse();
    const next = await t.connect();
    await next.send('data: {"type":"order_changed"}\n\n');
    expect(wms).toEqual([{ type: "order_changed" }]);
  });

  it("counts a 2xx answer without body as a failure", async () => {
    const t = harness();
    await t.start();
    await t.lastAttempt().answer(new Response(null, { status: 204 }));
    expect(t.statuses).toEqual(["err"]);
    expect(t.delays).toEqual([1000]);
  });

  it("resets the pause to 1 s after a connection that succeeded, whether it broke or simply ended", async () => {
    const t = harness();
    await t.start();
    await t.lastAttempt().refuse();
    await t.elapse();
    await t.lastAttempt().refuse();
    await t.elapse();
    const broken = await t.connect();
    await broken.break();
    await t.elapse();
    const ended = await t.connect();
    await ended.end();
    expect(t.delays).toEqual([1000, 2000, 1000, 1000]);
    // A stream that simply ended publishes nothing new; the reconnect publishes "on" again.
    expect(t.statuses).toEqual(["err", "err", "on", "err", "on"]);
  });

  it("grows the pause by one second per failure up to 15 s", async () => {
    const t = harness();
    await t.start();
    for (let i = 0; i < 17; i++) {
      await t.lastAttempt().refuse();
      await t.elapse();
    }
    expect(t.delays).toEqual([...Array.from({ length: 15 }, (_, i) => (i + 1) * 1000), 15000, 15000]);
  });

  it("stop during the 15 s wait ends the loop, and a start right afterwards opens exactly one connection", async () => {
    const t = harness();
    await t.start();
    for (let i = 0; i < 15; i++) {
      await t.lastAttempt().refuse();
      if (i < 14) await t.elapse();
    }
    expect(t.timers.map((timer) => timer.delayMs)).toEqual([15000]);
    t.events.start(); // a loop waiting to retry is still the one loop
    await settle();
    expect(t.attempts).toHaveLength(15);

    t.events.stop();
    await settle();
    expect(t.timers).toEqual([]);
    expect(t.statuses.at(-1)).toBe("off");
    expect(t.events.status).toBe("off");

    t.events.start();
    t.events.start();
    await settle();
    expect(t.attempts).toHaveLength(16);
  });

  it("stop while connected releases the stream and publishes off, never err", async () => {
    const t = harness();
    await t.start();
    const body = await t.connect();
    t.events.stop();
    await settle();
    expect(body.cancelled).toBe(true);
    expect(t.lastAttempt().init.signal?.aborted).toBe(true);
    expect(t.statuses).toEqual(["on", "off"]);
    expect(t.timers).toEqual([]);
    expect(t.attempts).toHaveLength(1);
  });

  it("stop while the request is pending ignores its late answer", async () => {
    const t = harness();
    await t.start();
    t.events.stop();
    const late = streamBody();
    await t.lastAttempt().answer(new Response(late.stream, { status: 200 }));
    expect(late.cancelled).toBe(true);
    expect(t.statuses).toEqual(["off"]);
    expect(t.timers).toEqual([]);
  });

  it("stop when nothing runs publishes nothing", () => {
    const t = harness();
    t.events.stop();
    expect(t.statuses).toEqual([]);
    expect(t.events.status).toBeNull();
  });
});

describe("notifications", () => {
  /** Records every name a subscriber received, with the payload. */
  function record(t: ReturnType<typeof harness>) {
    const log: Array<[string, unknown]> = [];
    for (const name of ["ready", "wms", "order_changed", "pick_task_update", "return_case_updated", "wms_settings_changed"] as const) {
      t.events.on(name, (payload) => log.push([name, payload]));
    }
    return log;
  }

  it("publishes the greeting, every WMS event as wms and under its type, in frame order, also a last frame without closing empty line", async () => {
    const t = harness();
    const log = record(t);
    await t.start();
    const body = await t.connect();
    await body.send(
      'event: ready\ndata: {"type":"ready","tenantId":"t1"}\n\n: keep-alive\n\nevent: order_changed\ndata: {"type":"order_changed","entityId":"o1","action":"updated"}\n\n',
    );
    await body.send('data: {"type":"return_case_updated","entityId":"r1"}\n\nevent: x\ndata: {"type":"pick_task_update",');
    await body.send('\ndata: "entityId":"p1"}\n\ndata: {"type":"wms_settings_changed"}');
    await body.end();

    const order: WmsEvent = { type: "order_changed", entityId: "o1", action: "updated" };
    const ret: WmsEvent = { type: "return_case_updated", entityId: "r1" };
    const pick: WmsEvent = { type: "pick_task_update", entityId: "p1" };
    const settings: WmsEvent = { type: "wms_settings_changed" };
    expect(log).toEqual([
      ["ready", { type: "ready", tenantId: "t1" }],
      ["wms", order],
      ["order_changed", order],
      ["wms", ret],
      ["return_case_updated", ret],
      ["wms", pick],
      ["pick_task_update", pick],
      ["wms", settings],
      ["wms_settings_changed", settings],
    ]);
  });

  it("publishes an event whose type is one of the client's own names as wms only", async () => {
    const t = harness();
    const log = record(t);
    await t.start();
    const body = await t.connect();
    await body.send('data: {"type":"status"}\n\ndata: {"type":"ready"}\n\n');
    expect(log).toEqual([
      ["wms", { type: "status" }],
      ["wms", { type: "ready" }],
    ]);
    expect(t.statuses).toEqual(["on"]);
  });

  it("keeps delivering when a handler throws, and stops delivering to a handler that unsubscribed", async () => {
    const t = harness();
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const seen: unknown[] = [];
    t.events.on("order_changed", () => {
      throw new Error("view broke");
    });
    const unsubscribe = t.events.on("order_changed", (event) => seen.push(event.entityId));
    await t.start();
    const body = await t.connect();
    await body.send('data: {"type":"order_changed","entityId":"a"}\n\ndata: {"type":"order_changed","entityId":"b"}\n\n');
    unsubscribe();
    unsubscribe();
    await body.send('data: {"type":"order_changed","entityId":"c"}\n\n');
    expect(seen).toEqual(["a", "b"]);
    expect(errors).toHaveBeenCalledTimes(3);
    expect(t.statuses).toEqual(["on"]);
  });

  it("a handler that tears down another subscription during delivery keeps it from being called", async () => {
    const t = harness();
    const seen: string[] = [];
    const unsubscribeSecond = () => second();
    t.events.on("wms", () => (seen.push("first"), unsubscribeSecond()));
    const second = t.events.on("wms", () => void seen.push("second"));
    await t.start();
    const body = await t.connect();
    await body.send('data: {"type":"x"}\n\n');
    expect(seen).toEqual(["first"]);
  });

  it("a handler that stops the stream ends delivery of the rest of the chunk", async () => {
    const t = harness();
    const seen: unknown[] = [];
    t.events.on("order_changed", (event) => {
      seen.push(event.entityId);
      t.events.stop();
    });
    await t.start();
    const body = await t.connect();
    await body.send('data: {"type":"order_changed","entityId":"a"}\n\ndata: {"type":"order_changed","entityId":"b"}\n\n');
    expect(seen).toEqual(["a"]);
    expect(body.cancelled).toBe(true);
    expect(t.statuses).toEqual(["on", "off"]);
    expect(t.timers).toEqual([]);
  });
});
