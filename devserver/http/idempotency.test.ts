import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../data/session/tenants.js";
import { DEMO_EMAILS } from "../data/session/users.js";
import { startTestServer, type TestServer } from "../test-support.js";
import { IdempotencyStore, requestFingerprint } from "./idempotency.js";
import { HttpError } from "./reply.js";
import { jsonReply, type Reply } from "./reply.js";

describe("Idempotency-Key over HTTP", () => {
  let server: TestServer;
  let admin: string;
  beforeEach(async () => {
    server = await startTestServer();
    admin = await server.signIn(DEMO_EMAILS.admin);
  });
  afterEach(() => server.stop());

  const switchTenant = (token: string, tenantId: string, key?: string) =>
    server.call("/api/auth/switch-tenant", {
      token,
      body: { tenantId },
      headers: key === undefined ? {} : { "idempotency-key": key },
    });
  const currentTenant = async (token: string) => (await server.call("/api/auth/me-tenant", { token })).body.data.currentTenant?.id ?? null;

  it("does the mutation once: a repeat gets the first answer and changes nothing", async () => {
    const key = "6f1c1a4e-2b1d-4c7e-9a55-0d7f3c2e1b10";
    const first = await switchTenant(admin, SECOND_TENANT_ID, key);
    expect(first.status).toBe(200);
    expect(first.headers.get("idempotent-replayed")).toBeNull();
    await switchTenant(admin, DEMO_TENANT_ID);

    const repeat = await switchTenant(admin, SECOND_TENANT_ID, key);
    expect(repeat.status).toBe(first.status);
    expect(repeat.body).toEqual(first.body);
    expect(repeat.headers.get("idempotent-replayed")).toBe("true");
    expect(await currentTenant(admin)).toBe(DEMO_TENANT_ID);
  });

  it("refuses the key reused with another body (422) and changes nothing; the first request still replays", async () => {
    const key = "k-reused";
    expect((await switchTenant(admin, SECOND_TENANT_ID, key)).status).toBe(200);
    const otherBody = await switchTenant(admin, DEMO_TENANT_ID, key);
    expect(otherBody.status).toBe(422);
    expect(otherBody.body).toMatchObject({ success: false, code: "IDEMPOTENCY_KEY_REUSED" });
    expect(await currentTenant(admin)).toBe(SECOND_TENANT_ID);
    expect((await switchTenant(admin, SECOND_TENANT_ID, key)).headers.get("idempotent-replayed")).toBe("true");
  });

  it("replays a refusal as well", async () => {
    const packer = await server.signIn(DEMO_EMAILS.packer);
    const first = await switchTenant(packer, SECOND_TENANT_ID, "k-refused");
    expect(first.status).toBe(403);
    const repeat = await switchTenant(packer, SECOND_TENANT_ID, "k-refused");
    expect(repeat.status).toBe(403);
    expect(repeat.headers.get("idempotent-replayed")).toBe("true");
  });

  it("keeps keys per user", async () => {
    const packer = await server.signIn(DEMO_EMAILS.packer);
    await switchTenant(admin, SECOND_TENANT_ID, "shared-key");
    const packerAnswer = await switchTenant(packer, DEMO_TENANT_ID, "shared-key");
    expect(packerAnswer.headers.get("idempotent-replayed")).toBeNull();
    expect(packerAnswer.body.data.tenant.id).toBe(DEMO_TENANT_ID);
  });

  it("remembers no answer for a request refused before the route ran", async () => {
    const unauthenticated = await switchTenant("", SECOND_TENANT_ID, "k-auth");
    expect(unauthenticated.status).toBe(401);
    const signedIn = await switchTenant(admin, SECOND_TENANT_ID, "k-auth");
    expect(signedIn.status).toBe(200);
    expect(await currentTenant(admin)).toBe(SECOND_TENANT_ID);
  });

  it("refuses a blank key", async () => {
    const answer = await switchTenant(admin, SECOND_TENANT_ID, "   ");
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject({ success: false, code: "INVALID_IDEMPOTENCY_KEY" });
    expect(await currentTenant(admin)).toBeNull();
  });
});

describe("IdempotencyStore", () => {
  it("runs a mutation once when the repeat arrives while the first is still at work", async () => {
    const store = new IdempotencyStore();
    let runs = 0;
    let finish: (reply: Reply) => void = () => {};
    const mutation = () => {
      runs++;
      return new Promise<Reply>((done) => (finish = done));
    };
    const first = store.run("user:1", "k", "f", mutation);
    const second = store.run("user:1", "k", "f", mutation);
    finish(jsonReply(201, { n: 1 }));
    expect(await first).toMatchObject({ replayed: false, reply: { status: 201 } });
    expect(await second).toMatchObject({ replayed: true, reply: { status: 201 } });
    expect(runs).toBe(1);
  });

  it("forgets a key whose mutation produced no answer", async () => {
    const store = new IdempotencyStore();
    await expect(store.run("s", "k", "f", () => Promise.reject(new Error("boom")))).rejects.toThrow("boom");
    const retry = await store.run("s", "k", "f", async () => jsonReply(200, {}));
    expect(retry.replayed).toBe(false);
  });

  const body = (text: string) => new TextEncoder().encode(text);
  it.each([
    ["another method", requestFingerprint("PUT", "/api/x", body("{}"))],
    ["another path", requestFingerprint("POST", "/api/y", body("{}"))],
    ["another body", requestFingerprint("POST", "/api/x", body('{"a":1}'))],
    ["the same body with other spacing", requestFingerprint("POST", "/api/x", body("{ }"))],
  ])("refuses a reuse with %s and does not run it", async (_case, otherFingerprint) => {
    const store = new IdempotencyStore();
    let runs = 0;
    const mutation = async () => (runs++, jsonReply(200, {}));
    await store.run("s", "k", requestFingerprint("POST", "/api/x", body("{}")), mutation);
    const refusal = store.run("s", "k", otherFingerprint, mutation);
    await expect(refusal).rejects.toBeInstanceOf(HttpError);
    await expect(refusal).rejects.toMatchObject({ status: 422 });
    expect(runs).toBe(1);
  });
});
