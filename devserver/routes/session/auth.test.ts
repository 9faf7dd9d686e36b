import { afterEach, describe, expect, it } from "vitest";
import { CHALLENGE_TTL_MS } from "../../auth/two-factor.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { demoCode, startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
afterEach(() => server.stop());

/** A server on a clock the test moves. */
async function serverWithClock(start = Date.UTC(2026, 0, 5, 8, 0, 0)) {
  const clock = { now: start };
  server = await startTestServer({ now: () => clock.now });
  return clock;
}

const signIn = (email: string, password: string) => server.call("/api/auth/sign-in/email", { body: { email, password } });
/** A code that is certainly not the current one. */
const wrongCode = (timeMs: number) => (demoCode(timeMs) === "000000" ? "111111" : "000000");
const verify = (challenge: string | null, code: string) =>
  server.call("/api/auth/two-factor/verify-totp", {
    body: { code },
    headers: challenge === null ? {} : { "x-two-factor-token": challenge },
  });

describe("sign-in with e-mail and password", () => {
  it("hands out the token in header and body and starts the packer in the demo tenant", async () => {
    server = await startTestServer();
    const answer = await signIn(" Packer@Demo.Quarlon.de ", "demo1234");
    expect(answer.status).toBe(200);
    const token = answer.headers.get("set-auth-token");
    expect(token).toMatch(/^[A-Za-z0-9_-]{40,}$/);
    expect(answer.body).toMatchObject({ success: true, token, data: { user: { email: DEMO_EMAILS.packer } } });

    const me = await server.call("/api/auth/me-tenant", { token: token! });
    expect(me.body).toEqual({
      success: true,
      data: {
        user: expect.objectContaining({ email: DEMO_EMAILS.packer, name: "Jonas Becker" }),
        currentTenant: { id: DEMO_TENANT_ID, name: "Quarlon Demo GmbH", role: "member" },
        availableTenants: [{ id: DEMO_TENANT_ID, name: "Quarlon Demo GmbH", role: "member" }],
      },
    });
  });

  it("issues a different token for every sign-in", async () => {
    server = await startTestServer();
    expect(await server.signIn(DEMO_EMAILS.packer)).not.toBe(await server.signIn(DEMO_EMAILS.packer));
  });

  it("answers a wrong password and an unknown account alike: 401 with a German message", async () => {
    server = await startTestServer();
    const wrong = await signIn(DEMO_EMAILS.packer, "falsch");
    const unknown = await signIn("niemand@demo.quarlon.de", "demo1234");
    for (const answer of [wrong, unknown]) {
      expect(answer.status).toBe(401);
      expect(answer.body).toEqual({
        success: false,
        error: "E-Mail-Adresse oder Passwort ist falsch.",
        code: "INVALID_EMAIL_OR_PASSWORD",
      });
      expect(answer.headers.get("set-auth-token")).toBeNull();
    }
  });

  it("refuses a request without e-mail or password", async () => {
    server = await startTestServer();
    expect((await signIn("", "demo1234")).status).toBe(400);
    expect((await signIn(DEMO_EMAILS.packer, "")).status).toBe(400);
  });

  it("takes the demo password from the settings", async () => {
    server = await startTestServer({ demoPassword: "anders-geheim" });
    expect((await signIn(DEMO_EMAILS.packer, "demo1234")).status).toBe(401);
    expect((await signIn(DEMO_EMAILS.packer, "anders-geheim")).status).toBe(200);
  });

  it("locks an account after five failures, also for the right password, until the lock ends", async () => {
    const clock = await serverWithClock();
    const statuses = [];
    for (let i = 0; i < 5; i++) statuses.push((await signIn(DEMO_EMAILS.packer, `falsch-${i}`)).status);
    expect(statuses).toEqual([401, 401, 401, 401, 423]);

    const locked = await signIn(DEMO_EMAILS.packer, "demo1234");
    expect(locked.status).toBe(423);
    expect(locked.body).toMatchObject({ success: false, code: "ACCOUNT_LOCKED" });
    expect((await signIn(DEMO_EMAILS.admin, "demo1234")).status).toBe(200);

    clock.now += 15 * 60_000;
    expect((await signIn(DEMO_EMAILS.packer, "demo1234")).status).toBe(200);
  });

  it("forgets earlier failures after a successful sign-in", async () => {
    await serverWithClock();
    for (let i = 0; i < 4; i++) await signIn(DEMO_EMAILS.packer, "falsch");
    expect((await signIn(DEMO_EMAILS.packer, "demo1234")).status).toBe(200);
    for (let i = 0; i < 4; i++) expect((await signIn(DEMO_EMAILS.packer, "falsch")).status).toBe(401);
  });

  it("refuses more than ten attempts per client within a minute with 429", async () => {
    const clock = await serverWithClock();
    for (let i = 0; i < 10; i++) expect((await signIn(`unbekannt-${i}@demo.quarlon.de`, "x")).status).toBe(401);
    const refused = await signIn(DEMO_EMAILS.packer, "demo1234");
    expect(refused.status).toBe(429);
    expect(refused.body).toMatchObject({ success: false, code: "RATE_LIMITED" });
    clock.now += 60_000;
    expect((await signIn(DEMO_EMAILS.packer, "demo1234")).status).toBe(200);
  });
});

describe("second factor", () => {
  async function challenge(): Promise<string> {
    const answer = await signIn(DEMO_EMAILS.lead, "demo1234");
    expect(answer.status).toBe(200);
    expect(answer.body).toEqual({ success: true, twoFactorRedirect: true });
    expect(answer.headers.get("set-auth-token")).toBeNull();
    return answer.headers.get("x-two-factor-token")!;
  }

  it("asks for the code after the password and opens the session for the current code", async () => {
    const clock = await serverWithClock();
    const pending = await challenge();
    expect(pending).toMatch(/^[A-Za-z0-9_-]{40,}$/);
    const verified = await verify(pending, demoCode(clock.now));
    expect(verified.status).toBe(200);
    const token = verified.headers.get("set-auth-token")!;
    expect(verified.body.token).toBe(token);

    const me = (await server.call("/api/auth/me-tenant", { token })).body.data;
    expect(me.currentTenant).toBeNull();
    expect(me.availableTenants).toEqual([{ id: DEMO_TENANT_ID, name: "Quarlon Demo GmbH", role: "owner" }]);
  });

  it("accepts the code of the previous time step", async () => {
    const clock = await serverWithClock();
    expect((await verify(await challenge(), demoCode(clock.now - 30_000))).status).toBe(200);
  });

  it("refuses a wrong code, a code used before, and a missing or expired challenge", async () => {
    const clock = await serverWithClock();
    const wrong = await verify(await challenge(), wrongCode(clock.now));
    expect(wrong.status).toBe(401);
    expect(wrong.body).toMatchObject({ success: false, error: "Code ungültig." });

    expect((await verify(await challenge(), demoCode(clock.now))).status).toBe(200);
    expect((await verify(await challenge(), demoCode(clock.now))).status).toBe(401);

    expect((await verify(null, demoCode(clock.now))).body.code).toBe("TWO_FACTOR_EXPIRED");
    const late = await challenge();
    clock.now += CHALLENGE_TTL_MS;
    expect((await verify(late, demoCode(clock.now))).body.code).toBe("TWO_FACTOR_EXPIRED");
  });

  it("counts wrong codes towards the account lock", async () => {
    const clock = await serverWithClock();
    const pending = await challenge();
    const statuses = [];
    for (let i = 0; i < 5; i++) statuses.push((await verify(pending, wrongCode(clock.now))).status);
    expect(statuses).toEqual([401, 401, 401, 401, 423]);
    expect((await verify(pending, demoCode(clock.now))).status).toBe(423);
    expect((await signIn(DEMO_EMAILS.lead, "demo1234")).status).toBe(423);
  });
});

describe("sign-out", () => {
  it("revokes the session's token", async () => {
    server = await startTestServer();
    const token = await server.signIn(DEMO_EMAILS.packer);
    const other = await server.signIn(DEMO_EMAILS.packer);
    expect((await server.call("/api/auth/sign-out", { token, body: {} })).body).toMatchObject({ success: true });
    expect((await server.call("/api/auth/me-tenant", { token })).status).toBe(401);
    expect((await server.call("/api/auth/sign-out", { token, body: {} })).status).toBe(401);
    expect((await server.call("/api/auth/me-tenant", { token: other })).status).toBe(200);
  });
});

describe("tenants", () => {
  it("offers the admin both tenants without a current one and switches on the same token", async () => {
    server = await startTestServer();
    const token = await server.signIn(DEMO_EMAILS.admin);
    const before = (await server.call("/api/auth/me-tenant", { token })).body.data;
    expect(before.currentTenant).toBeNull();
    expect(before.availableTenants).toEqual([
      { id: DEMO_TENANT_ID, name: "Quarlon Demo GmbH", role: "admin" },
      { id: SECOND_TENANT_ID, name: "Nordlicht Versand GmbH", role: "owner" },
    ]);

    const switched = await server.call("/api/auth/switch-tenant", { token, body: { tenantId: SECOND_TENANT_ID } });
    expect(switched.body).toEqual({
      success: true,
      data: { tenant: { id: SECOND_TENANT_ID, name: "Nordlicht Versand GmbH", role: "owner" }, role: "owner" },
    });
    expect((await server.call("/api/auth/me-tenant", { token })).body.data.currentTenant.id).toBe(SECOND_TENANT_ID);
    // The next session starts where the user left off.
    const next = await server.signIn(DEMO_EMAILS.admin);
    expect((await server.call("/api/auth/me-tenant", { token: next })).body.data.currentTenant.id).toBe(SECOND_TENANT_ID);
  });

  it.each([
    ["a tenant the user is no member of", { tenantId: SECOND_TENANT_ID }, 403, "TENANT_FORBIDDEN"],
    ["an unknown tenant", { tenantId: "00000001-0000-4000-8000-0000000000ff" }, 403, "TENANT_FORBIDDEN"],
    ["no tenant id", {}, 422, "VALIDATION_FAILED"],
    ["a blank tenant id", { tenantId: "  " }, 422, "VALIDATION_FAILED"],
  ])("refuses a switch to %s", async (_, body, status, code) => {
    server = await startTestServer();
    const token = await server.signIn(DEMO_EMAILS.packer);
    const answer = await server.call("/api/auth/switch-tenant", { token, body });
    expect(answer.status).toBe(status);
    expect(answer.body).toMatchObject({ success: false, code });
    expect((await server.call("/api/auth/me-tenant", { token })).body.data.currentTenant.id).toBe(DEMO_TENANT_ID);
  });
});
