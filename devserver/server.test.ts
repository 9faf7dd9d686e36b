import { request } from "node:http";
import { networkInterfaces } from "node:os";
import { symlinkSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DEMO_EMAILS } from "./data/session/users.js";
import { startDevServer } from "./server.js";
import { OUTSIDE_SECRET, startTestServer, type TestServer } from "./test-support.js";

let server: TestServer;
beforeEach(async () => {
  server = await startTestServer();
});
afterEach(() => server.stop());

/** A request with the path sent byte for byte (fetch would normalise it). */
function rawGet(base: string, path: string): Promise<{ status: number; body: string }> {
  const { hostname, port } = new URL(base);
  return new Promise((done, failed) => {
    const req = request({ host: hostname, port, path, method: "GET" }, (res) => {
      let body = "";
      res.setEncoding("utf8");
      res.on("data", (chunk: string) => (body += chunk));
      res.on("end", () => done({ status: res.statusCode ?? 0, body }));
    });
    req.on("error", failed);
    req.end();
  });
}

describe("envelope and error forms", () => {
  it("answers an unknown route with 404 and a known path with a wrong method with 405", async () => {
    const unknown = await server.call("/api/nothing-here");
    expect(unknown.status).toBe(404);
    expect(unknown.body).toEqual({ success: false, error: "Unbekannte Route: GET /api/nothing-here", code: "NOT_FOUND" });

    const wrongMethod = await server.call("/api/auth/me-tenant", { method: "DELETE" });
    expect(wrongMethod.status).toBe(405);
    expect(wrongMethod.headers.get("allow")).toBe("GET");
    expect(wrongMethod.body).toMatchObject({ success: false, code: "METHOD_NOT_ALLOWED" });
  });

  it.each([
    ["no token", undefined],
    ["an unknown token", "not-a-session"],
  ])("refuses an authenticated route with %s: 401 envelope", async (_, token) => {
    const answer = await server.call("/api/auth/me-tenant", { token });
    expect(answer.status).toBe(401);
    expect(answer.body).toMatchObject({ success: false, code: "UNAUTHORIZED" });
    expect(typeof answer.body.error).toBe("string");
  });

  it("answers success as { success: true, data }", async () => {
    const token = await server.signIn(DEMO_EMAILS.packer);
    const answer = await server.call("/api/warehouses", { token });
    expect(answer.status).toBe(200);
    expect(answer.body.success).toBe(true);
    expect(Array.isArray(answer.body.data)).toBe(true);
  });

  it("refuses a broken JSON body with 400", async () => {
    const res = await fetch(server.url + "/api/auth/sign-in/email", {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: "{not json",
    });
    expect(res.status).toBe(400);
    expect(await res.json()).toMatchObject({ success: false, code: "INVALID_JSON" });
  });
});

describe("cross-origin policy", () => {
  it.each([
    ["the devserver's own origin", (s: TestServer) => s.url, true],
    ["the same server by name", (s: TestServer) => `http://localhost:${s.port}`, true],
    ["the desktop client", () => "quarlon://app", true],
    ["another site", () => "https://evil.example", false],
    ["another port on this machine", (s: TestServer) => `http://127.0.0.1:${s.port + 1}`, false],
    ["an opaque origin", () => "null", false],
  ])("%s", async (_, originOf, admitted) => {
    const origin = originOf(server);
    const answer = await server.call("/api/auth/sign-in/email", {
      headers: { origin },
      body: { email: DEMO_EMAILS.packer, password: "demo1234" },
    });
    if (admitted) {
      expect(answer.status).toBe(200);
      expect(answer.headers.get("access-control-allow-origin")).toBe(origin);
      const exposed = answer.headers.get("access-control-expose-headers") ?? "";
      expect(exposed).toContain("set-auth-token");
      expect(exposed).toContain("x-two-factor-token");
    } else {
      expect(answer.status).toBe(403);
      expect(answer.body).toMatchObject({ success: false, code: "ORIGIN_FORBIDDEN" });
      expect(answer.headers.get("set-auth-token")).toBeNull();
    }
  });

  it("admits requests without Origin without CORS headers", async () => {
    const answer = await server.call("/api/auth/me-tenant");
    expect(answer.status).toBe(401);
    expect(answer.headers.get("access-control-allow-origin")).toBeNull();
  });

  it("answers the preflight of an admitted origin and refuses a foreign one", async () => {
    const preflight = (origin: string) =>
      fetch(server.url + "/api/tenant/pick-tasks/1/claim", {
        method: "OPTIONS",
        headers: { origin, "access-control-request-method": "POST", "access-control-request-headers": "authorization, idempotency-key" },
      });
    const admitted = await preflight("quarlon://app");
    expect(admitted.status).toBe(204);
    expect(admitted.headers.get("access-control-allow-origin")).toBe("quarlon://app");
    expect(admitted.headers.get("access-control-allow-headers")).toMatch(/Idempotency-Key/);
    expect(admitted.headers.get("access-control-allow-headers")).toMatch(/Authorization/);
    expect((await preflight("https://evil.example")).status).toBe(403);
  });

  it("keeps a foreign page from driving the test controls", async () => {
    await server.sim("/faults", { path: "/api/warehouses", status: 500 });
    const reset = await server.call("/__sim/reset", { method: "POST", headers: { origin: "https://evil.example" } });
    expect(reset.status).toBe(403);
    expect((await server.call("/__sim/faults")).body.data).toHaveLength(1);
  });
});

describe("test controls", () => {
  const external = Object.values(networkInterfaces())
    .flat()
    .find((i) => i && i.family === "IPv4" && !i.internal)?.address;

  it.skipIf(!external)("are unknown to a peer that is not loopback", async () => {
    const open = await startDevServer({ port: 0, host: "0.0.0.0", wwwDir: server.wwwDir });
    try {
      const remote = await fetch(`http://${external}:${open.port}/__sim/stats`);
      expect(remote.status).toBe(404);
      expect(await fetch(`http://127.0.0.1:${open.port}/__sim/stats`).then((r) => r.status)).toBe(200);
    } finally {
      await open.close();
    }
  });

  it("reset drops tokens, faults and figures and restores the seed", async () => {
    const token = await server.signIn(DEMO_EMAILS.admin);
    const switched = await server.call("/api/auth/switch-tenant", { token, body: { tenantId: "00000001-0000-4000-8000-000000000002" } });
    expect(switched.status).toBe(200);
    await server.sim("/faults", { path: "/api/warehouses", status: 503 });
    await server.sim("/rate-limit", { maxInFlight: 1 });

    expect((await server.sim("/reset")).status).toBe(200);

    expect((await server.call("/__sim/stats")).body.data).toMatchObject({ total: 0, refused: 0, maxInFlight: 0 });
    expect((await server.call("/__sim/faults")).body.data).toEqual([]);
    expect((await server.call("/__sim/rate-limit")).body.data.maxInFlight).toBe(10);
    expect((await server.call("/api/auth/me-tenant", { token })).status).toBe(401);
    // The admin's last tenant is seed state again: a new session starts without one.
    const fresh = await server.signIn(DEMO_EMAILS.admin);
    expect((await server.call("/api/auth/me-tenant", { token: fresh })).body.data.currentTenant).toBeNull();
  });
});

describe("station application files", () => {
  it.each([
    ["/", "<title>start</title>"],
    ["/app/main.js", "export {};"],
    ["/help", "<title>help</title>"],
    ["/guide", "<title>guide</title>"],
    ["/guide/", "<title>guide</title>"],
    ["/orders/12345", "<title>start</title>"],
  ])("%s is served with the desktop host's fallbacks", async (path, text) => {
    const res = await fetch(server.url + path);
    expect(res.status).toBe(200);
    expect(await res.text()).toContain(text);
  });

  it("sends a content type per file kind", async () => {
    expect((await fetch(server.url + "/app/main.js")).headers.get("content-type")).toMatch(/^text\/javascript/);
    expect((await fetch(server.url + "/")).headers.get("content-type")).toMatch(/^text\/html/);
  });

  it.each([
    "/../secret.txt",
    "/../../secret.txt",
    "/%2e%2e/secret.txt",
    "/..%2fsecret.txt",
    "/%2e%2e%2fsecret.txt",
    "/core/..%2f..%2fsecret.txt",
    "/..%5csecret.txt",
    "/%2e%2e%5csecret.txt",
    "/secret.txt%00.html",
    "/%252e%252e/secret.txt",
    `/${"..%2f".repeat(12)}etc%2fpasswd`,
  ])("never serves outside the folder: %s", async (path) => {
    const answer = await rawGet(server.url, path);
    expect(answer.body).not.toContain(OUTSIDE_SECRET);
    expect(answer.body).not.toMatch(/root:.*:0:0:/);
    expect([200, 404]).toContain(answer.status);
  });

  it("does not follow a symbolic link out of the folder", async () => {
    symlinkSync(join(server.root, "secret.txt"), join(server.wwwDir, "linked.txt"));
    const answer = await rawGet(server.url, "/linked.txt");
    expect(answer.body).not.toContain(OUTSIDE_SECRET);
  });

  it("refuses other methods than GET and HEAD", async () => {
    expect((await fetch(server.url + "/", { method: "POST" })).status).toBe(405);
  });
});
