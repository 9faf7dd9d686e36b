// Route table for /api: each domain module contributes routes; a path segment
// written ":name" matches one segment and is handed to the handler decoded.
import type { IncomingHttpHeaders } from "node:http";
import type { DevState } from "../state.js";
import type { Session } from "../auth/sessions.js";
import type { Role, User } from "../data/session/users.js";
import type { Reply } from "./reply.js";

export interface RequestContext {
  method: string;
  path: string;
  params: Record<string, string>;
  query: URLSearchParams;
  headers: IncomingHttpHeaders;
  /** Parsed JSON body, undefined when none was sent. */
  body: unknown;
  rawBody: Buffer;
  /** Client address, the unit of rate limiting and sign-in throttling. */
  peer: string;
  state: DevState;
}

export interface SessionContext extends RequestContext {
  session: Session;
  user: User;
}

export interface TenantContext extends SessionContext {
  tenantId: string;
  role: Role;
}

type Handler<C> = (ctx: C) => Reply | Promise<Reply>;

/** public: no token needed; session: a signed-in user; tenant: a signed-in user with an active tenant. */
export type Route =
  | { method: string; path: string; access: "public"; handle: Handler<RequestContext> }
  | { method: string; path: string; access: "session"; handle: Handler<SessionContext> }
  | { method: string; path: string; access: "tenant"; handle: Handler<TenantContext> };

export const publicRoute = (method: string, path: string, handle: Handler<RequestContext>): Route => ({
  method,
  path,
  access: "public",
  handle,
});

export const sessionRoute = (method: string, path: string, handle: Handler<SessionContext>): Route => ({
  method,
  path,
  access: "session",
  handle,
});

export const tenantRoute = (method: string, path: string, handle: Handler<TenantContext>): Route => ({
  method,
  path,
  access: "tenant",
  handle,
});

export type RouteMatch = { kind: "found"; route: Route; params: Record<string, string> } | { kind: "wrong-method"; allowed: string[] } | { kind: "none" };

function matchPath(pattern: string, path: string): Record<string, string> | null {
  const want = pattern.split("/");
  const have = path.split("/");
  if (want.length !== have.length) return null;
  const params: Record<string, string> = {};
  for (let i = 0; i < want.length; i++) {
    if (want[i].startsWith(":")) {
      if (have[i] === "") return null;
      try {
        params[want[i].slice(1)] = decodeURIComponent(have[i]);
      } catch {
        return null;
      }
    } else if (want[i] !== have[i]) {
      return null;
    }
  }
  return params;
}

export function matchRoute(routes: readonly Route[], method: string, path: string): RouteMatch {
  const allowed: string[] = [];
  for (const route of routes) {
    const params = matchPath(route.path, path);
    if (!params) continue;
    if (route.method === method) return { kind: "found", route, params };
    allowed.push(route.method);
  }
  return allowed.length > 0 ? { kind: "wrong-method", allowed } : { kind: "none" };
}
