// What a caller hands the transport with a request, and the bounds the transport enforces itself.
import type { RequestKind } from "./logic/request-limits.js";

export type AppRequestInit = Pick<RequestInit, "method" | "headers" | "body" | "signal"> & {
  /** Which time limit applies (default "read"). */
  kind?: RequestKind;
};

/** What the transport enforces itself; 0 means no limit (the event stream). */
export interface TransportBounds {
  timeoutMs: number;
  maxBytes: number;
}

export const UNBOUNDED: TransportBounds = { timeoutMs: 0, maxBytes: 0 };
