import { afterEach, describe, expect, it } from "vitest";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;

afterEach(async () => {
  await server.stop();
});

async function start(): Promise<{ packer: string; admin: string; otherTenant: string }> {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  const packer = await server.signIn(DEMO_EMAILS.packer);
  const admin = await server.signIn(DEMO_EMAILS.admin);
  await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: DEMO_TENANT_ID } });
  const otherTenant = await server.signIn(DEMO_EMAILS.admin);
  await server.call("/api/auth/switch-tenant", { token: otherTenant, body: { tenantId: SECOND_TENANT_ID } });
  return { packer, admin, otherTenant };
}

const status = async (token: string) => (await server.call("/api/tenant/carrier-incidents", { token })).body.data;
const report = (token: string, body: unknown) => server.call("/api/tenant/carrier-incidents", { token, body });
const resolve = (token: string, id: string) => server.call(`/api/tenant/carrier-incidents/${id}/resolve`, { token, body: {} });

describe("carrier incidents", () => {
  it("a report is seen by every station of the tenant, not by another tenant; a second one for the carrier updates it", async () => {
    const { packer, admin, otherTenant } = await start();
    const first = await report(packer, { carrierCode: " GLS ", state: "degraded", message: "  Portal langsam  ", workaround: "  " });
    expect(first.status).toBe(201);
    expect(first.body.data.incident).toMatchObject({ carrierCode: "gls", state: "degraded", message: "Portal langsam", workaround: "", resolvedAt: "" });
    await report(packer, { carrierCode: "dpd", state: "degraded", message: "Etiketten fehlen" });

    const second = await report(admin, { carrierCode: "gls", state: "down", message: "Portal weg", workaround: "Pakajo nehmen" });
    expect(second.body.data.incident.id).toBe(first.body.data.incident.id);
    const seen = await status(admin);
    expect(seen.incidents).toHaveLength(2);
    expect(seen.incidents[0]).toMatchObject({ carrierCode: "gls", state: "down", message: "Portal weg", workaround: "Pakajo nehmen" });
    expect(seen.incidents[0]).not.toHaveProperty("reportedBy");
    expect(seen.states).toEqual({ gls: "down", dpd: "degraded" });
    expect(await status(otherTenant)).toEqual({ incidents: [], states: {} });
  });

  it("resolving closes the incident for everyone, twice changes nothing, and a new report opens a fresh one", async () => {
    const { packer, admin, otherTenant } = await start();
    const id = (await report(packer, { carrierCode: "gls", state: "down", message: "Portal weg" })).body.data.incident.id;
    expect((await resolve(otherTenant, id)).status).toBe(404);
    const resolved = await resolve(admin, id);
    expect(resolved.status).toBe(200);
    const resolvedAt = resolved.body.data.incident.resolvedAt;
    expect(resolvedAt).not.toBe("");
    expect((await resolve(packer, id)).body.data.incident.resolvedAt).toBe(resolvedAt);
    expect((await status(packer)).states).toEqual({});

    const again = await report(packer, { carrierCode: "gls", state: "degraded", message: "wieder langsam" });
    expect(again.body.data.incident.id).not.toBe(id);
    expect((await status(packer)).states).toEqual({ gls: "degraded" });
    expect((await resolve(packer, "carrier-incident-99")).status).toBe(404);
  });

  it.each([
    ["no carrier", { carrierCode: " ", state: "down", message: "weg" }, "Versender wählen."],
    ["an unknown state", { carrierCode: "gls", state: "ok", message: "weg" }, "Angeben, ob der Versender eingeschränkt oder gestört ist."],
    ["a message of two characters", { carrierCode: "gls", state: "down", message: " ab " }, "Kurz beschreiben, was nicht geht."],
    ["a message that is not text", { carrierCode: "gls", state: "down", message: 42 }, "message muss Text sein."],
  ])("refuses %s and stores nothing", async (_case, body, message) => {
    const { packer } = await start();
    const answer = await report(packer, body);
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject({ success: false, code: "VALIDATION_ERROR", error: message });
    expect((await status(packer)).incidents).toEqual([]);
  });

  it("answers only a signed-in user, and a reset forgets the incidents", async () => {
    const { packer } = await start();
    expect((await server.call("/api/tenant/carrier-incidents")).status).toBe(401);
    await report(packer, { carrierCode: "gls", state: "down", message: "Portal weg" });
    await server.sim("/reset");
    const fresh = await server.signIn(DEMO_EMAILS.packer);
    expect(await status(fresh)).toEqual({ incidents: [], states: {} });
  });
});
