// Session calls: sign-in with e-mail and password, the second factor, sign-out,
// and the tenant the session works in.
import { passwordMatches } from "../../auth/password.js";
import { matchTotpStep } from "../../auth/totp.js";
import { findUser, findUserByEmail, roleIn, tenantsOf } from "../../data/seed.js";
import { publicUser, type User } from "../../data/session/users.js";
import { headerText } from "../../http/headers.js";
import { publicRoute, sessionRoute, type RequestContext, type Route } from "../../http/router.js";
import { HttpError, jsonReply, ok, type Reply } from "../../http/reply.js";
import type { DevState } from "../../state.js";

const invalidCredentials = () => new HttpError(401, "E-Mail-Adresse oder Passwort ist falsch.", "INVALID_EMAIL_OR_PASSWORD");
const accountLocked = () => new HttpError(423, "Konto gesperrt (zu viele Fehlversuche).", "ACCOUNT_LOCKED");
const tooManyAttempts = () => new HttpError(429, "Zu viele Anmeldeversuche — bitte kurz warten.", "RATE_LIMITED");

function field(body: unknown, name: string): string {
  const value = typeof body === "object" && body !== null ? (body as Record<string, unknown>)[name] : undefined;
  return typeof value === "string" ? value : "";
}

function admitAttempt(ctx: RequestContext): void {
  if (!ctx.state.signInGuard.admitAttempt(ctx.peer)) throw tooManyAttempts();
}

/** Counts a failed password or code against the account; the failure that locks it answers 423. */
function failSignIn(state: DevState, user: User, error: HttpError): never {
  throw state.signInGuard.recordFailure(user.id) ? accountLocked() : error;
}

/** Opens the session, in the tenant the user last worked in when still a member. */
function sessionReply(state: DevState, user: User): Reply {
  state.signInGuard.recordSuccess(user.id);
  const tenantId = user.lastTenantId && roleIn(state.data, user.id, user.lastTenantId) ? user.lastTenantId : null;
  const session = state.sessions.create(user.id, tenantId);
  return jsonReply(200, { success: true, token: session.token, data: { user: publicUser(user) } }, { "set-auth-token": session.token });
}

function tenantView(state: DevState, userId: string, tenantId: string) {
  const tenant = state.data.tenants.find((t) => t.id === tenantId);
  const role = roleIn(state.data, userId, tenantId);
  return tenant && role ? { id: tenant.id, name: tenant.name, role } : null;
}

export const AUTH_ROUTES: Route[] = [
  publicRoute("POST", "/api/auth/sign-in/email", (ctx) => {
    const { state } = ctx;
    admitAttempt(ctx);
    const email = field(ctx.body, "email");
    const password = field(ctx.body, "password");
    if (email.trim() === "" || password === "") {
      throw new HttpError(400, "E-Mail-Adresse und Passwort sind erforderlich.", "VALIDATION_FAILED");
    }
    const user = findUserByEmail(state.data, email);
    if (!user) throw invalidCredentials();
    if (state.signInGuard.isLocked(user.id)) throw accountLocked();
    if (!passwordMatches(user.password, password)) failSignIn(state, user, invalidCredentials());
    if (user.totpSecret === null) return sessionReply(state, user);
    const challenge = state.twoFactor.start(user.id);
    return jsonReply(200, { success: true, twoFactorRedirect: true }, { "x-two-factor-token": challenge });
  }),

  publicRoute("POST", "/api/auth/two-factor/verify-totp", (ctx) => {
    const { state } = ctx;
    admitAttempt(ctx);
    const challenge = headerText(ctx.headers, "x-two-factor-token");
    const userId = state.twoFactor.userOf(challenge);
    const user = userId === null ? undefined : findUser(state.data, userId);
    if (!challenge || !user?.totpSecret) {
      throw new HttpError(401, "Zwei-Faktor-Anmeldung abgelaufen — bitte erneut anmelden.", "TWO_FACTOR_EXPIRED");
    }
    if (state.signInGuard.isLocked(user.id)) throw accountLocked();
    const step = matchTotpStep(user.totpSecret, field(ctx.body, "code").trim(), state.settings.now());
    if (step === null || !state.twoFactor.complete(challenge, user.id, step)) {
      failSignIn(state, user, new HttpError(401, "Code ungültig.", "INVALID_TWO_FACTOR_CODE"));
    }
    return sessionReply(state, user);
  }),

  sessionRoute("POST", "/api/auth/sign-out", ({ state, session }) => {
    state.sessions.revoke(session.token);
    state.events.closeSession(session.token);
    return ok({ signedOut: true });
  }),

  sessionRoute("GET", "/api/auth/me-tenant", ({ state, session, user }) =>
    ok({
      user: publicUser(user),
      currentTenant: session.tenantId === null ? null : tenantView(state, user.id, session.tenantId),
      availableTenants: tenantsOf(state.data, user.id).map(({ id, name, role }) => ({ id, name, role })),
    }),
  ),

  sessionRoute("POST", "/api/auth/switch-tenant", ({ state, session, user, body }) => {
    const tenantId = field(body, "tenantId").trim();
    if (tenantId === "") throw new HttpError(422, "tenantId fehlt.", "VALIDATION_FAILED");
    const tenant = tenantView(state, user.id, tenantId);
    if (!tenant) throw new HttpError(403, "Kein Zugriff auf diesen Mandanten.", "TENANT_FORBIDDEN");
    session.tenantId = tenant.id;
    user.lastTenantId = tenant.id;
    return ok({ tenant, role: tenant.role });
  }),
];
