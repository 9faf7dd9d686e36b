// The desktop host injects one global object before the page's scripts run.
// Its absence means browser mode: no printers, no scale, page storage.
import type { Release } from "./kit/logic/release.js";

/** One name/value pair; header lists keep order and repeated names. */
export type HeaderList = Array<[string, string]>;

export interface HostHttpRequest {
  method: string;
  url: string;
  headers: HeaderList;
  /** Request body as Base64, or null for none. */
  bodyBase64: string | null;
  /** Total time limit from sending to the last byte; 0 = none. A time-out fails with a text starting "Zeitüberschreitung". */
  timeoutMs?: number;
  /** Largest answer body accepted; 0 = none. */
  maxBytes?: number;
}

export interface HostHttpResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: HeaderList;
  bodyId: number;
}

/** Receives the values a native command pushes, in order. */
export interface HostChannel<T = unknown> {
  readonly id: number;
  onmessage: (value: T) => void;
}

export interface HostBridge {
  /** Calls a native command; rejects with the command's error text (a string). */
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  /** Creates a streaming channel; pass it as an argument of `invoke`. */
  createChannel<T = unknown>(onmessage: (value: T) => void): HostChannel<T>;
  readonly version: string;
  readonly window: {
    minimize(): Promise<void>;
    toggleMaximize(): Promise<void>;
    close(): Promise<void>;
    isMaximized(): Promise<boolean>;
    /** Calls back after every size change; returns the unsubscribe function. */
    onResized(callback: () => void): Release;
  };
  readonly http: {
    /** Refused (rejects) for a URL outside the transport's scope. */
    open(request: HostHttpRequest): Promise<number>;
    send(requestId: number): Promise<HostHttpResponseHead>;
    /** Base64 of the chunk bytes; the last byte is 1 when this was the final chunk. */
    readChunk(bodyId: number): Promise<string>;
    cancelRequest(requestId: number): Promise<void>;
    cancelBody(bodyId: number): Promise<void>;
  };
  readonly updater: {
    /** The offer of a strictly newer signed release, or null; rejects with the failure's text. */
    check(): Promise<HostUpdateOffer | null>;
    /**
     * Downloads, verifies and installs the offer `rid` of the latest check; progress goes to
     * `channel`. Rejects (German text) on any failure, the installed program staying as it was.
     */
    downloadAndInstall(rid: number, channel: HostChannel<HostDownloadEvent>): Promise<void>;
    /** Closes the window and starts the installed program again. */
    restart(): Promise<void>;
  };
}

export interface HostUpdateOffer {
  /** Handle of this offer, valid until the next check. */
  rid: number;
  available: boolean;
  version: string;
  currentVersion: string;
  date: string;
  body: string;
}

export type HostDownloadEvent =
  { event: "Started"; data: { contentLength: number } } | { event: "Progress"; data: { chunkLength: number } } | { event: "Finished" };

declare global {
  interface Window {
    __QUARLON__?: HostBridge;
  }
}

/** Elements carrying this attribute move the window when dragged. */
export const DRAG_REGION_ATTRIBUTE = "data-drag-region";

/** Origin the desktop client sends on every server request; the server's CORS policy admits it. */
export const DESKTOP_ORIGIN = "quarlon://app";

export function hostBridge(): HostBridge | null {
  return typeof window !== "undefined" && window.__QUARLON__ ? window.__QUARLON__ : null;
}

export function isDesktopHost(): boolean {
  return hostBridge() !== null;
}
