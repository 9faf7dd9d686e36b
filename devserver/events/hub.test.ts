import { afterEach, describe, expect, it } from "vitest";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../data/session/tenants.js";
import { DEMO_EMAILS } from "../data/session/users.js";
import { openStream, startTestServer, type SseReader, type TestServer } from "../test-support.js";

let server: TestServer;
const readers: SseReader[] = [];
afterEach(async () => {
  readers.splice(0).forEach((r) => r.close());
  await server.stop();
});

async function signedInStream(email: string = DEMO_EMAILS.packer) {
  const token = await server.signIn(email);
  const reader = await openStream(server.url, token);
  readers.push(reader);
  expect(reader.status).toBe(200);
  const ready = await reader.next();
  expect(ready?.event).toBe("ready");
  return { token, reader, ready: JSON.parse(ready!.data) };
}

describe("event stream", () => {
  it("greets with ready and delivers emitted events as WMS events with their type", async () => {
    server = await startTestServer();
    const { reader, ready } = await signedInStream();
    expect(ready).toMatchObject({ type: "ready", tenantId: DEMO_TENANT_ID });

    const emitted = await server.sim("/events", { event: "order_changed", data: { entityId: "1001", action: "updated" } });
    expect(emitted.body.data).toEqual({ delivered: 1 });
    const frame = await reader.next();
    expect(frame?.event).toBe("order_changed");
    expect(JSON.parse(frame!.data)).toEqual({ entityId: "1001", action: "updated", type: "order_changed" });

    server.state.emitEvent("wms_settings_changed");
    expect(JSON.parse((await reader.next())!.data)).toEqual({ type: "wms_settings_changed" });
  });

  it("sends events for one tenant only to the streams working in it", async () => {
    server = await startTestServer();
    const { reader } = await signedInStream();
    expect(server.state.emitEvent("pick_task_update", { entityId: "t-9" }, { tenantId: SECOND_TENANT_ID })).toBe(0);
    expect(server.state.emitEvent("pick_task_update", { entityId: "t-1" }, { tenantId: DEMO_TENANT_ID })).toBe(1);
    expect(JSON.parse((await reader.next())!.data).entityId).toBe("t-1");
  });

  it("refuses a request without a valid token with a 401 envelope", async () => {
    server = await startTestServer();
    for (const token of [undefined, "forged"]) {
      const res = await fetch(server.url + "/api/wms/events", {
        headers: token ? { authorization: `Bearer ${token}` } : {},
      });
      expect(res.status).toBe(401);
      expect(await res.json()).toMatchObject({ success: false, code: "UNAUTHORIZED" });
    }
  });

  it("keeps an idle stream alive with comment frames", async () => {
    server = await startTestServer({ keepAliveMs: 30 });
    const { reader } = await signedInStream();
    expect((await reader.next())?.event).toBe(":");
  });

  it("silence stops keep-alives and events but keeps the stream open; endless-line starts a line that never ends", async () => {
    server = await startTestServer({ keepAliveMs: 30 });
    const { reader } = await signedInStream();
    expect((await server.sim("/events/silence")).body.data).toEqual({ silenced: 1 });
    expect(server.state.emitEvent("order_changed")).toBe(0);
    const nextWithin = (ms: number) => Promise.race([reader.next(), new Promise((resolve) => setTimeout(() => resolve("quiet"), ms))]);
    // Keep-alives sent before the silence may still be on their way; read them off first.
    for (let pending = 0; pending < 20 && (await nextWithin(60)) !== "quiet"; pending++);
    expect(await nextWithin(150)).toBe("quiet");

    const other = await signedInStream();
    expect((await server.sim("/events/endless-line", { bytes: 4096 })).body.data).toEqual({ streams: 2 });
    expect((await server.sim("/events/endless-line", { bytes: 0 })).status).toBe(422);
    void other;
  });

  it("cut ends every open stream", async () => {
    server = await startTestServer();
    const a = await signedInStream();
    const b = await signedInStream(DEMO_EMAILS.admin);
    expect((await server.sim("/events/cut")).body.data).toEqual({ closed: 2 });
    expect(await a.reader.next()).toBeNull();
    expect(await b.reader.next()).toBeNull();
    expect((await server.sim("/events", { event: "order_changed" })).body.data).toEqual({ delivered: 0 });
  });

  it("fail-next answers the next stream request with the status, and only that one", async () => {
    server = await startTestServer();
    const token = await server.signIn(DEMO_EMAILS.packer);
    expect((await server.sim("/events/fail-next", { status: 503 })).status).toBe(200);
    const failed = await fetch(server.url + "/api/wms/events", { headers: { authorization: `Bearer ${token}` } });
    expect(failed.status).toBe(503);
    expect(await failed.json()).toMatchObject({ success: false });
    const next = await openStream(server.url, token);
    readers.push(next);
    expect(next.status).toBe(200);
    expect((await server.sim("/events/fail-next", { status: 200 })).status).toBe(422);
  });

  it("ends the stream of a session that signed out", async () => {
    server = await startTestServer();
    const { token, reader } = await signedInStream();
    await server.call("/api/auth/sign-out", { token, body: {} });
    expect(await reader.next()).toBeNull();
  });
});
