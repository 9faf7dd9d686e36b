// Runs one request against a route table: route lookup (404/405), body, the access
// level of the route (401/403), Idempotency-Key replay, and the handler.
import type { IncomingMessage } from "node:http";
import { findUser, roleIn } from "../data/seed.js";
import type { DevState } from "../state.js";
import { parseJsonBody, readBody } from "./body.js";
import { headerText } from "./headers.js";
import { idempotencyKeyOf, MUTATING_METHODS, requestFingerprint } from "./idempotency.js";
import { HttpError, fail, unauthorized, type Reply } from "./reply.js";
import { matchRoute, type RequestContext, type Route } from "./router.js";

/**
 * Checks the route's access level (401/403) and returns the call of its handler with
 * the matching context. Access is settled before any idempotency replay, so a
 * refused request never becomes the remembered answer of its key.
 */
function authorize(route: Route, ctx: RequestContext): () => Promise<Reply> {
  if (route.access === "public") return guarded(ctx, () => route.handle(ctx));
  const session = ctx.state.sessions.ofRequest(ctx.headers);
  const user = session && findUser(ctx.state.data, session.userId);
  if (!session || !user) throw unauthorized();
  if (route.access === "session") return guarded(ctx, () => route.handle({ ...ctx, session, user }));
  const tenantId = session.tenantId;
  if (tenantId === null) throw new HttpError(403, "Kein Mandant gewählt.", "TENANT_REQUIRED");
  const role = roleIn(ctx.state.data, user.id, tenantId);
  if (!role) throw new HttpError(403, "Kein Zugriff auf diesen Mandanten.", "TENANT_FORBIDDEN");
  return guarded(ctx, () => route.handle({ ...ctx, session, user, tenantId, role }));
}

/** A handler's refusal becomes its error envelope, anything unexpected a 500. */
function guarded(ctx: RequestContext, handle: () => Reply | Promise<Reply>): () => Promise<Reply> {
  return async () => {
    try {
      return await handle();
    } catch (error) {
      if (error instanceof HttpError) return error.toReply();
      console.error(`devserver: ${ctx.method} ${ctx.path} failed:`, error);
      return fail(500, "Interner Serverfehler.", "INTERNAL_ERROR");
    }
  };
}

/** Who a repeated key belongs to: the signed-in user, else the client address. */
function idempotencyScope(ctx: RequestContext): string {
  const session = ctx.state.sessions.ofRequest(ctx.headers);
  return session ? `user:${session.userId}` : `peer:${ctx.peer}`;
}

export async function dispatch(routes: readonly Route[], req: IncomingMessage, url: URL, state: DevState, peer: string): Promise<Reply> {
  const method = req.method ?? "GET";
  const match = matchRoute(routes, method, url.pathname);
  if (match.kind === "none") return fail(404, `Unbekannte Route: ${method} ${url.pathname}`, "NOT_FOUND");
  if (match.kind === "wrong-method") {
    const reply = fail(405, `Methode ${method} ist hier nicht erlaubt.`, "METHOD_NOT_ALLOWED");
    return { ...reply, headers: { ...reply.headers, allow: match.allowed.join(", ") } };
  }
  try {
    const rawBody = await readBody(req);
    const ctx: RequestContext = {
      method,
      path: url.pathname,
      params: match.params,
      query: url.searchParams,
      headers: req.headers,
      body: parseJsonBody(headerText(req.headers, "content-type"), rawBody),
      rawBody,
      peer,
      state,
    };
    const run = authorize(match.route, ctx);
    const key = MUTATING_METHODS.has(method) ? idempotencyKeyOf(headerText(req.headers, "idempotency-key")) : null;
    if (key === null) return await run();
    const { reply, replayed } = await state.idempotency.run(idempotencyScope(ctx), key, requestFingerprint(method, url.pathname, rawBody), run);
    return replayed ? { ...reply, headers: { ...reply.headers, "idempotent-replayed": "true" } } : reply;
  } catch (error) {
    if (error instanceof HttpError) return error.toReply();
    throw error;
  }
}
