import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { SECOND_TENANT_ID } from "../data/session/tenants.js";
import { DEMO_EMAILS } from "../data/session/users.js";
import { startTestServer, type TestServer } from "../test-support.js";

let server: TestServer;
let token: string;
beforeEach(async () => {
  server = await startTestServer();
  token = await server.signIn(DEMO_EMAILS.admin);
  await server.call("/api/auth/switch-tenant", { token, body: { tenantId: "00000001-0000-4000-8000-000000000001" } });
});
afterEach(() => server.stop());

const warehouses = () => server.call("/api/warehouses", { token });
const addFault = async (fault: Record<string, unknown>) => {
  const answer = await server.sim("/faults", fault);
  expect(answer.status).toBe(201);
  return answer.body.data;
};

describe("fault injection", () => {
  it("delays the answer of the matching route only", async () => {
    await addFault({ path: "/api/warehouses", delayMs: 300, times: 1 });
    const order: string[] = [];
    const started = Date.now();
    const delayed = warehouses().then((a) => (order.push("delayed"), a));
    const other = server.call("/api/auth/me-tenant", { token }).then((a) => (order.push("other"), a));
    const [slow] = await Promise.all([delayed, other]);
    expect(slow.status).toBe(200);
    expect(Date.now() - started).toBeGreaterThanOrEqual(280);
    expect(order).toEqual(["other", "delayed"]);
  });

  it("drops the connection without an answer", async () => {
    await addFault({ path: "/api/warehouses", drop: true, times: 1 });
    await expect(warehouses()).rejects.toThrow();
    expect((await warehouses()).status).toBe(200);
  });

  it.each([
    [{ status: 503 }, 503, { success: false, error: "Simulierter Serverfehler.", code: "SIMULATED_FAULT" }],
    [
      { status: 409, body: { success: false, error: "BIN_INBOUND_BLOCKED", details: { bin: "A-01" } } },
      409,
      { success: false, error: "BIN_INBOUND_BLOCKED", details: { bin: "A-01" } },
    ],
    [{ body: { message: "kaputt" } }, 500, { message: "kaputt" }],
  ])("answers %j with a JSON error", async (fault, status, body) => {
    await addFault({ path: "/api/warehouses", ...fault });
    const answer = await warehouses();
    expect(answer.status).toBe(status);
    expect(answer.body).toEqual(body);
  });

  it.each([
    [{ html: true }, 500],
    [{ html: true, status: 502 }, 502],
  ])("answers %j with an HTML error page", async (fault, status) => {
    await addFault({ path: "/api/warehouses", ...fault });
    const res = await fetch(server.url + "/api/warehouses", { headers: { authorization: `Bearer ${token}` } });
    expect(res.status).toBe(status);
    expect(res.headers.get("content-type")).toMatch(/^text\/html/);
    expect(await res.text()).toMatch(/^<!doctype html>/);
  });

  it.each([
    [{ raw: '{"success":true,"data":[' }, 200, "application/json", '{"success":true,"data":['],
    [{ raw: "" }, 200, "application/json", ""],
    [{ raw: "<html>Portal</html>", contentType: "text/html", status: 200 }, 200, "text/html", "<html>Portal</html>"],
  ])("answers %j with the raw body as given", async (fault, status, contentType, text) => {
    await addFault({ path: "/api/warehouses", ...fault });
    const res = await fetch(server.url + "/api/warehouses", { headers: { authorization: `Bearer ${token}` } });
    expect(res.status).toBe(status);
    expect(res.headers.get("content-type")).toBe(contentType);
    expect(await res.text()).toBe(text);
  });

  it("hits only the next `times` matching requests", async () => {
    await addFault({ path: "/api/warehouses", status: 500, times: 2 });
    const statuses = [];
    for (let i = 0; i < 3; i++) statuses.push((await warehouses()).status);
    expect(statuses).toEqual([500, 500, 200]);
    expect((await server.call("/__sim/faults")).body.data).toEqual([]);
  });

  it("stays until cleared without `times`", async () => {
    await addFault({ path: "/api/warehouses", status: 500 });
    for (let i = 0; i < 3; i++) expect((await warehouses()).status).toBe(500);
    expect((await server.sim("/faults", undefined, "DELETE")).body.data).toEqual({ cleared: 1 });
    expect((await warehouses()).status).toBe(200);
  });

  it("matches the method when given and a path prefix ending in *", async () => {
    await addFault({ method: "post", path: "/api/warehouses", status: 500 });
    await addFault({ path: "/api/auth/*", status: 418 });
    expect((await warehouses()).status).toBe(200);
    expect((await server.call("/api/auth/me-tenant", { token })).status).toBe(418);
    expect((await server.sim("/stats")).status).not.toBe(418);
  });

  it("with `after`, does the work and loses the answer; the same key then replays it", async () => {
    await addFault({ path: "/api/auth/switch-tenant", drop: true, after: true, times: 1 });
    const switchTo = () => server.call("/api/auth/switch-tenant", { token, body: { tenantId: SECOND_TENANT_ID }, headers: { "idempotency-key": "k-1" } });
    await expect(switchTo()).rejects.toThrow();
    const me = await server.call("/api/auth/me-tenant", { token });
    expect(me.body.data.currentTenant.id).toBe(SECOND_TENANT_ID);
    const retry = await switchTo();
    expect(retry.status).toBe(200);
    expect(retry.headers.get("idempotent-replayed")).toBe("true");
  });

  it.each([
    [{}, "path"],
    [{ path: "api/warehouses", status: 500 }, "path"],
    [{ path: "/api/warehouses" }, "needs"],
    [{ path: "/api/warehouses", status: 99 }, "status"],
    [{ path: "/api/warehouses", delayMs: -1 }, "delayMs"],
    [{ path: "/api/warehouses", status: 500, times: 0 }, "times"],
  ])("refuses the malformed fault %j", async (fault, word) => {
    const answer = await server.sim("/faults", fault);
    expect(answer.status).toBe(422);
    expect(answer.body.error).toContain(word);
  });
});
