// Injected faults per route: delay the answer, drop the connection without an
// answer, or answer a status (JSON, an HTML error page, or a raw body such as cut-off
// JSON), for the next
// `times` matching requests or until cleared. With `after`, the route runs first
// and only its answer is delayed, lost or replaced.
import type { IncomingMessage, ServerResponse } from "node:http";
import { setTimeout as sleep } from "node:timers/promises";
import { HttpError, fail, htmlReply, jsonReply, sendReply, type Reply } from "../http/reply.js";

export interface Fault {
  id: number;
  /** Upper-case method, or null for every method. */
  method: string | null;
  /** Exact path, or a prefix when it ends with "*". */
  path: string;
  delayMs: number;
  drop: boolean;
  status: number | null;
  body: unknown;
  html: boolean;
  /** Sent verbatim as the body (a cut-off or empty JSON answer), with `contentType`. */
  raw: string | null;
  contentType: string;
  /** Matching requests still to hit, or null for every one until cleared. */
  remaining: number | null;
  after: boolean;
}

const MAX_DELAY_MS = 10 * 60_000;

function invalid(message: string): HttpError {
  return new HttpError(422, message, "INVALID_FAULT");
}

function optionalNumber(value: unknown, name: string, min: number, max: number): number | null {
  if (value === undefined || value === null) return null;
  if (typeof value !== "number" || !Number.isInteger(value) || value < min || value > max) {
    throw invalid(`${name} must be an integer from ${min} to ${max}`);
  }
  return value;
}

/** Validates a fault as posted to the test controls. */
export function parseFault(input: unknown, id: number): Fault {
  if (typeof input !== "object" || input === null || Array.isArray(input)) throw invalid("fault must be an object");
  const spec = input as Record<string, unknown>;
  if (typeof spec.path !== "string" || !spec.path.startsWith("/")) throw invalid("path must start with /");
  if (spec.method !== undefined && typeof spec.method !== "string") throw invalid("method must be text");
  const html = spec.html === true;
  if (spec.raw !== undefined && typeof spec.raw !== "string") throw invalid("raw must be text");
  const raw = typeof spec.raw === "string" ? spec.raw : null;
  const drop = spec.drop === true;
  const delayMs = optionalNumber(spec.delayMs, "delayMs", 0, MAX_DELAY_MS) ?? 0;
  let status = optionalNumber(spec.status, "status", 200, 599);
  if (status === null && raw !== null) status = 200;
  if (status === null && (html || spec.body !== undefined)) status = 500;
  if (!drop && status === null && delayMs === 0) throw invalid("fault needs delayMs, drop, status, body or html");
  return {
    id,
    method: typeof spec.method === "string" ? spec.method.toUpperCase() : null,
    path: spec.path,
    delayMs,
    drop,
    status,
    body: spec.body,
    html,
    raw,
    contentType: typeof spec.contentType === "string" ? spec.contentType : "application/json",
    remaining: optionalNumber(spec.times, "times", 1, Number.MAX_SAFE_INTEGER),
    after: spec.after === true,
  };
}

function matches(fault: Fault, method: string, path: string): boolean {
  if (fault.method !== null && fault.method !== method) return false;
  return fault.path.endsWith("*") ? path.startsWith(fault.path.slice(0, -1)) : path === fault.path;
}

export class FaultTable {
  private faults: Fault[] = [];
  private nextId = 1;

  add(spec: unknown): Fault {
    const fault = parseFault(spec, this.nextId++);
    this.faults.push(fault);
    return fault;
  }

  /** The first fault matching this request, counting the hit against its `times`. */
  take(method: string, path: string): Fault | null {
    const fault = this.faults.find((f) => matches(f, method, path));
    if (!fault) return null;
    if (fault.remaining !== null && --fault.remaining === 0) this.faults = this.faults.filter((f) => f !== fault);
    return fault;
  }

  list(): Fault[] {
    return [...this.faults];
  }

  clear(): number {
    const count = this.faults.length;
    this.faults = [];
    return count;
  }
}

const htmlErrorPage = (status: number): string =>
  `<!doctype html>\n<html><head><title>${status} Error</title></head>` +
  `<body><h1>${status} Error</h1><p>The upstream server could not answer.</p></body></html>\n`;

function faultReply(fault: Fault, status: number): Reply {
  if (fault.raw !== null) return { status, headers: { "content-type": fault.contentType }, body: fault.raw };
  if (fault.html) return htmlReply(status, htmlErrorPage(status));
  if (fault.body !== undefined) return jsonReply(status, fault.body);
  return fail(status, "Simulierter Serverfehler.", "SIMULATED_FAULT");
}

/**
 * Plays a fault on a request: waits its delay, then drops the connection or answers
 * its status. Returns true when the request was answered (or dropped) here.
 */
export async function playFault(fault: Fault, req: IncomingMessage, res: ServerResponse, headers: Record<string, string>): Promise<boolean> {
  if (fault.delayMs > 0) await sleep(fault.delayMs);
  if (fault.drop) {
    req.socket.destroy();
    return true;
  }
  if (fault.status !== null) {
    sendReply(res, faultReply(fault, fault.status), headers);
    return true;
  }
  return false;
}
