// The station's one connection to the server's event stream. It reconnects with a growing pause
// (1, 2, 3 … 15 s between failed attempts, 1 s after a connection that had succeeded), publishes
// its connection state for the top-bar indicator and the order caches, and hands every WMS event
// to the views subscribed to its type. A connection that delivers nothing for WATCHDOG_MS, or a
// frame that never ends, is dropped and made again.
import { appFetchStream } from "../net/app-fetch.js";
import { store, type SessionStore } from "../storage/session-store.js";
import type { AppRequestInit } from "../net/request-init.js";
import { CLIENT_CHANNELS, type ConnectionState, type WmsEventMap } from "./event-types.js";
import { createNotifier } from "./notifier.js";
import { createSseStreamDecoder, parseSseFrame } from "./sse-parser.js";
import type { Release } from "../kit/logic/release.js";

export const EVENTS_PATH = "/api/wms/events";
export const RETRY_STEP_MS = 1000;
export const MAX_RETRY_STEPS = 15;
/** The server sends a keep-alive every 15 s: three missed in a row mean the connection is dead. */
export const WATCHDOG_MS = 45_000;

export interface WmsEventsDeps {
  /** The transport's streaming mode; outside the request limiter. */
  openStream(url: string, init: AppRequestInit): Promise<Response>;
  /** Read afresh for every attempt, so a new sign-in or server address takes effect. */
  session: Pick<SessionStore, "getBaseUrl" | "getToken">;
  setTimer(callback: () => void, delayMs: number): unknown;
  clearTimer(handle: unknown): void;
}

/** "ended": the stream closed; "failed": no connection, broken or stalled; "refused": 401. */
type AttemptOutcome = "ended" | "failed" | "refused";

/** The named events, plus any other WMS event type under its own name. */
type PublishedEvents = WmsEventMap & Record<string, unknown>;

/** One connection loop; `stop` ends it wherever it is, also during its wait. */
class Loop {
  stopped = false;
  private readonly abort = new AbortController();
  private timer: unknown = null;
  private wake: (() => void) | null = null;

  constructor(private readonly deps: WmsEventsDeps) {}

  get signal(): AbortSignal {
    return this.abort.signal;
  }

  wait(delayMs: number): Promise<void> {
    return new Promise((resolve) => {
      this.wake = resolve;
      this.timer = this.deps.setTimer(() => {
        this.timer = null;
        this.wake = null;
        resolve();
      }, delayMs);
    });
  }

  stop(): void {
    this.stopped = true;
    this.abort.abort();
    if (this.timer !== null) this.deps.clearTimer(this.timer);
    this.timer = null;
    this.wake?.();
    this.wake = null;
  }
}

/** Fires once when it was not re-armed within WATCHDOG_MS. */
class Watchdog {
  private timer: unknown = null;

  constructor(
    private readonly deps: Pick<WmsEventsDeps, "setTimer" | "clearTimer">,
    private readonly onSilence: () => void,
  ) {}

  arm(): void {
    this.disarm();
    this.timer = this.deps.setTimer(() => {
      this.timer = null;
      this.onSilence();
    }, WATCHDOG_MS);
  }

  disarm(): void {
    if (this.timer !== null) this.deps.clearTimer(this.timer);
    this.timer = null;
  }
}

function discardBody(response: Response): void {
  response.body?.cancel().catch(() => {});
}

export class WmsEvents {
  private readonly notifier = createNotifier<PublishedEvents>();
  private loop: Loop | null = null;
  private retries = 0;
  private state: ConnectionState | null = null;

  constructor(private readonly deps: WmsEventsDeps) {}

  /** The last published connection state; null until the first one. */
  get status(): ConnectionState | null {
    return this.state;
  }

  /** Subscribes to a name; views add the returned release to their lifetime. */
  on<K extends keyof WmsEventMap & string>(name: K, handler: (payload: WmsEventMap[K]) => void): Release {
    return this.notifier.on(name, handler);
  }

  /** Begins connecting and returns at once; a loop that already exists (also one waiting) is kept. */
  start(): void {
    if (this.loop) return;
    const loop = new Loop(this.deps);
    this.loop = loop;
    void this.run(loop);
  }

  /** Ends the connection and the reconnecting, and publishes "off". Nothing happens when stopped. */
  stop(): void {
    const loop = this.loop;
    if (!loop) return;
    this.loop = null;
    loop.stop();
    this.publishStatus("off");
  }

  private async run(loop: Loop): Promise<void> {
    while (!loop.stopped) {
      const outcome = await this.attempt(loop);
      if (loop.stopped) return;
      if (outcome === "failed") this.publishStatus("err");
      if (outcome === "refused") this.publishStatus("ended");
      // The counter survives between attempts and only a successful connection resets it.
      this.retries = Math.min(this.retries + 1, MAX_RETRY_STEPS);
      await loop.wait(this.retries * RETRY_STEP_MS);
    }
  }

  private async attempt(loop: Loop): Promise<AttemptOutcome> {
    let response: Response;
    try {
      const [baseUrl, token] = await Promise.all([this.deps.session.getBaseUrl(), this.deps.session.getToken()]);
      const headers: Record<string, string> = { Accept: "text/event-stream" };
      if (token) headers.Authorization = `Bearer ${token}`;
      response = await this.deps.openStream(baseUrl + EVENTS_PATH, { method: "GET", headers, signal: loop.signal });
    } catch {
      return "failed";
    }
    if (loop.stopped || !response.ok || !response.body) {
      discardBody(response);
      return response.status === 401 ? "refused" : "failed";
    }

    this.retries = 0;
    this.publishStatus("on");
    const decoder = createSseStreamDecoder();
    const reader = response.body.getReader();
    // Stopping releases the body even where the transport does not watch the signal itself.
    const release = () => void reader.cancel().catch(() => {});
    loop.signal.addEventListener("abort", release, { once: true });
    const watchdog = new Watchdog(this.deps, () => {
      stalled = true;
      release();
    });
    let stalled = false;
    let outcome: AttemptOutcome = "ended";
    try {
      for (;;) {
        watchdog.arm();
        const chunk = await reader.read();
        if (chunk.done || loop.stopped) break;
        this.deliver(decoder.push(chunk.value), loop);
      }
      if (!loop.stopped && !stalled) this.deliver(decoder.end(), loop);
    } catch {
      outcome = "failed"; // a broken body or a frame that never ends
      release();
    } finally {
      watchdog.disarm();
      loop.signal.removeEventListener("abort", release);
    }
    return stalled ? "failed" : outcome;
  }

  private deliver(frames: readonly string[], loop: Loop): void {
    for (const text of frames) {
      // A handler may stop the stream (session change); later frames are not delivered then.
      if (loop.stopped) return;
      const frame = parseSseFrame(text);
      if (!frame) continue;
      if (frame.kind === "ready") {
        this.notifier.emit("ready", frame.payload);
        continue;
      }
      this.notifier.emit("wms", frame.event);
      if (!CLIENT_CHANNELS.has(frame.event.type)) this.notifier.emit(frame.event.type, frame.event);
    }
  }

  private publishStatus(state: ConnectionState): void {
    this.state = state;
    this.notifier.emit("status", state);
  }
}

/** The application-wide stream: started by the shell when it is entered, stopped before a session change. */
export const sse = new WmsEvents({
  openStream: appFetchStream,
  session: store,
  setTimer: (callback, delayMs) => setTimeout(callback, delayMs),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
});
