// Open event streams and the broadcast into them. A stream belongs to a session and
// receives the events of the tenant that session is working in at the moment of
// emitting; a stream whose session has ended is closed.
import type { ServerResponse } from "node:http";
import { commentFrame, eventFrame } from "./frames.js";

export const EVENTS_PATH = "/api/wms/events";
export const KEEP_ALIVE_MS = 15_000;

interface Stream {
  res: ServerResponse;
  token: string;
  keepAlive: NodeJS.Timeout;
  /** Stalled by the test controls: gets nothing more. */
  silent?: boolean;
}

/** The tenant a session works in: null without tenant, undefined once the session is gone. */
export type SessionTenant = (token: string) => string | null | undefined;

export interface EmitOptions {
  /** Only streams working in this tenant; every open stream when left out. */
  tenantId?: string;
}

export class EventHub {
  private readonly streams = new Set<Stream>();
  private failNextStatus: number | null = null;

  constructor(
    private readonly tenantOf: SessionTenant,
    private readonly keepAliveMs = KEEP_ALIVE_MS,
  ) {}

  open(res: ServerResponse, token: string, headers: Record<string, string>): void {
    res.writeHead(200, {
      ...headers,
      "content-type": "text/event-stream; charset=utf-8",
      "cache-control": "no-cache, no-transform",
      connection: "keep-alive",
      "x-accel-buffering": "no",
    });
    const stream: Stream = {
      res,
      token,
      keepAlive: setInterval(() => res.write(commentFrame("keep-alive")), this.keepAliveMs),
    };
    this.streams.add(stream);
    res.once("close", () => this.forget(stream));
    res.write(eventFrame("ready", { type: "ready", tenantId: this.tenantOf(token) ?? null, serverTime: new Date().toISOString() }));
  }

  /** Sends a WMS event (`type` = name) to the matching streams; returns how many got it. */
  emit(name: string, data: Record<string, unknown> = {}, options: EmitOptions = {}): number {
    const frame = eventFrame(name, { ...data, type: name });
    let delivered = 0;
    for (const stream of this.streams) {
      const tenantId = this.tenantOf(stream.token);
      if (tenantId === undefined) {
        this.end(stream);
      } else if (!stream.silent && (options.tenantId === undefined || options.tenantId === tenantId)) {
        stream.res.write(frame);
        delivered++;
      }
    }
    return delivered;
  }

  /** Ends the streams of one session (after sign-out). */
  closeSession(token: string): void {
    for (const stream of this.streams) if (stream.token === token) this.end(stream);
  }

  /** Ends every open stream; returns how many were open. */
  cut(): number {
    const count = this.streams.size;
    for (const stream of this.streams) this.end(stream);
    return count;
  }

  /** Every open stream falls silent: no more keep-alives or events, the connection stays open. */
  silence(): number {
    for (const stream of this.streams) {
      clearInterval(stream.keepAlive);
      stream.silent = true;
    }
    return this.streams.size;
  }

  /** Starts a line on every open stream that never ends: `bytes` of it now, nothing after. */
  endlessLine(bytes: number): number {
    for (const stream of this.streams) {
      clearInterval(stream.keepAlive);
      stream.res.write(`data: ${"x".repeat(bytes)}`);
      stream.silent = true;
    }
    return this.streams.size;
  }

  /** The next stream request is answered with this status instead. */
  failNext(status: number): void {
    this.failNextStatus = status;
  }

  takeFailNext(): number | null {
    const status = this.failNextStatus;
    this.failNextStatus = null;
    return status;
  }

  reset(): void {
    this.cut();
    this.failNextStatus = null;
  }

  private end(stream: Stream): void {
    this.forget(stream);
    stream.res.end();
  }

  private forget(stream: Stream): void {
    clearInterval(stream.keepAlive);
    this.streams.delete(stream);
  }
}
