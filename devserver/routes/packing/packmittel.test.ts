import { afterEach, describe, expect, it } from "vitest";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;

afterEach(async () => {
  await server.stop();
});

async function start(): Promise<string> {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  return server.signIn(DEMO_EMAILS.packer);
}

const ids = async (token: string) =>
  (await server.call("/api/tenant/packmittel", { token })).body.data.items.map((row: { external_id: string }) => row.external_id);
const put = (token: string, items: unknown) => server.call("/api/tenant/packmittel", { token, method: "PUT", body: { items } });

const TUBE = { external_id: "huelse-60", name: "Hülse 60", length_mm: 600, width_mm: 80, height_mm: 80, is_envelope: false };

describe("packmittel catalogue", () => {
  it("replaces the tenant's catalogue, keeps only name, dimensions and bag, and starts over on reset", async () => {
    const token = await start();
    expect(await ids(token)).toEqual(["karton-s", "karton-m", "karton-xl", "polybeutel", "luftpolster-c4"]);
    const answer = await put(token, [{ ...TUBE, type: "huelse", tare_g: 95, code: "H60", is_active: false }]);
    expect(answer.status).toBe(200);
    const stored = (await server.call("/api/tenant/packmittel", { token })).body.data.items;
    expect(stored).toEqual([TUBE]);

    await server.sim("/reset");
    const again = await server.signIn(DEMO_EMAILS.packer);
    expect(await ids(again)).toContain("karton-s");
  });

  it("keeps each tenant's catalogue to itself", async () => {
    const token = await start();
    await put(token, [TUBE]);
    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    expect(await ids(admin)).toEqual(["kiste-40"]);
  });

  it.each([
    ["no list", { items: "karton" }, "items muss eine Liste sein."],
    ["a row without id", { items: [TUBE, { ...TUBE, external_id: " " }] }, "items[1].external_id fehlt."],
    ["a side of 0", { items: [{ ...TUBE, width_mm: 0 }] }, "items[0].width_mm muss eine ganze Zahl größer 0 sein."],
    ["a side as text", { items: [{ ...TUBE, height_mm: "80" }] }, "items[0].height_mm muss eine ganze Zahl größer 0 sein."],
    ["an id twice", { items: [TUBE, TUBE] }, "external_id ist doppelt vergeben."],
  ])("refuses %s and leaves the catalogue as it was", async (_case, body, message) => {
    const token = await start();
    const answer = await server.call("/api/tenant/packmittel", { token, method: "PUT", body });
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject({ success: false, code: "VALIDATION_ERROR", error: message });
    expect(await ids(token)).toHaveLength(5);
  });

  it("answers only a signed-in user", async () => {
    await start();
    expect((await server.call("/api/tenant/packmittel")).status).toBe(401);
  });
});
