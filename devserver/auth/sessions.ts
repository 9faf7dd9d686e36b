// Signed-in sessions by bearer token. The session, not the user, holds the active
// tenant: switching tenant keeps the token valid.
import type { IncomingHttpHeaders } from "node:http";
import { headerText } from "../http/headers.js";
import { bearerToken, newToken } from "./tokens.js";

export interface Session {
  token: string;
  userId: string;
  tenantId: string | null;
}

export class SessionStore {
  private readonly sessions = new Map<string, Session>();

  create(userId: string, tenantId: string | null): Session {
    const session = { token: newToken(), userId, tenantId };
    this.sessions.set(session.token, session);
    return session;
  }

  get(token: string | null): Session | undefined {
    return token === null ? undefined : this.sessions.get(token);
  }

  /** The session named by the request's bearer token, if it is open. */
  ofRequest(headers: IncomingHttpHeaders): Session | undefined {
    return this.get(bearerToken(headerText(headers, "authorization")));
  }

  revoke(token: string): void {
    this.sessions.delete(token);
  }

  clear(): void {
    this.sessions.clear();
  }
}
