import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../data/session/tenants.js";
import { DEMO_EMAILS } from "../data/session/users.js";
import { startTestServer, type TestServer } from "../test-support.js";
import { IdempotencyStore } from "./idempotency.js";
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

    // The key names the first request: even another body gets the first answer.
    const otherBody = await switchTenant(admin, DEMO_TENANT_ID, key);
    expect(otherBody.body.data.tenant.id).toBe(SECOND_TENANT_ID);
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
    const first = store.run("user:1", "k", mutation);
    const second = store.run("user:1", "k", mutation);
    finish(jsonReply(201, { n: 1 }));
    expect(await first).toMatchObject({ replayed: false, reply: { status: 201 } });
    expect(await second).toMatchObject({ replayed: true, reply: { status: 201 } });
    expect(runs).toBe(1);
  });

  it("forgets a key whose mutation produced no answer", async () => {
    const store = new IdempotencyStore();
    await expect(store.run("s", "k", () => Promise.reject(new Error("boom")))).rejects.toThrow("boom");
    const retry = await store.run("s", "k", async () => jsonReply(200, {}));
    expect(retry.replayed).toBe(false);
  });
});
