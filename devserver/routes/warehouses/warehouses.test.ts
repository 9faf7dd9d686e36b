import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
beforeEach(async () => {
  server = await startTestServer();
});
afterEach(() => server.stop());

describe("GET /api/warehouses", () => {
  it("lists the warehouses of the session's tenant in the fields the station reads", async () => {
    const token = await server.signIn(DEMO_EMAILS.packer);
    const list = (await server.call("/api/warehouses", { token })).body.data;
    expect(list.map((w: { code: string }) => w.code)).toEqual(["HH", "LE"]);
    expect(list[1]).toMatchObject({
      name: "Außenlager Leipzig",
      shipper_name: "Außenlager Leipzig",
      city: "Leipzig",
      is_active: true,
      organization_id: expect.any(String),
    });
    expect(list[0].id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it("follows a tenant switch and needs a tenant at all", async () => {
    const token = await server.signIn(DEMO_EMAILS.admin);
    const without = await server.call("/api/warehouses", { token });
    expect(without.status).toBe(403);
    expect(without.body).toMatchObject({ success: false, code: "TENANT_REQUIRED" });

    await server.call("/api/auth/switch-tenant", { token, body: { tenantId: SECOND_TENANT_ID } });
    const list = (await server.call("/api/warehouses", { token })).body.data;
    expect(list.map((w: { code: string }) => w.code)).toEqual(["KI"]);
  });
});
