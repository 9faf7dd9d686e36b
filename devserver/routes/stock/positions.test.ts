import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { demoId } from "../../data/ids.js";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { startTestServer, type TestServer } from "../../test-support.js";

const SEED_TIME = Date.parse("2024-05-10T09:30:00Z");
const HF_10 = demoId("variant", 1);

let server: TestServer;
let token: string;

beforeAll(async () => {
  server = await startTestServer({ now: () => SEED_TIME, rateLimit: { maxStarts: 10_000 } });
  token = await server.signIn(DEMO_EMAILS.packer);
});
afterAll(() => server.stop());

async function positions(variantId: string, query = "", as = token) {
  return server.call(`/api/inventory/${variantId}/positions${query}`, { token: as });
}

describe("GET /api/inventory/{variantId}/positions", () => {
  it("lists a row per load unit and lot over all warehouses, with stock state, lot and best-before date", async () => {
    const answer = await positions(HF_10);
    expect(answer.status).toBe(200);
    const rows = answer.body.data.positions;
    expect(rows.map((row: { warehouseId: string; binCode: string; quantity: number }) => [row.warehouseId, row.binCode, row.quantity])).toEqual([
      [HAMBURG_WAREHOUSE_ID, "EGRE-01-01", 14],
      [HAMBURG_WAREHOUSE_ID, "EGRE-01-02", 6],
      [LEIPZIG_WAREHOUSE_ID, "L-01-01", 20],
    ]);
    expect(rows[0]).toMatchObject({
      positionId: expect.any(String),
      warehouseLabel: "Lagerleitung Hamburg",
      stockStateCode: "AVAILABLE",
      stockStateLabel: "Verfügbar",
      state: { supplyStage: "ON_HAND", availabilityState: "FREE", qualityState: "RELEASED" },
      loadUnitKind: "PALLET",
      lotCode: "L2406-HF",
      expiryDate: "2024-12-06",
    });
    expect(answer.body.data.totalsByState).toEqual({ AVAILABLE: 40 });
  });

  it("narrows to one warehouse of the tenant", async () => {
    const rows = (await positions(HF_10, `?warehouseId=${LEIPZIG_WAREHOUSE_ID}`)).body.data.positions;
    expect(rows.map((row: { binCode: string }) => row.binCode)).toEqual(["L-01-01"]);
  });

  it.each([
    [
      "quarantine beside free stock",
      "OM3-90",
      [
        ["AVAILABLE", "ON_HAND"],
        ["QUARANTINE", "ON_HAND"],
      ],
    ],
    [
      "reserved stock and the packing zone",
      "KS-03",
      [
        ["AVAILABLE", "ON_HAND"],
        ["AVAILABLE", "ON_HAND"],
        ["AVAILABLE", "ON_HAND"],
      ],
    ],
    ["goods still on their way", "TS-BIO", [["IN_TRANSIT", "INBOUND"]]],
    ["an article stocked nowhere", "KBR-2L", []],
  ])("the demo holds %s", async (_, sku, expected) => {
    const variant = server.state.data.catalogue.variants.find((v) => v.sku === sku && v.tenant_id !== SECOND_TENANT_ID)!;
    const rows = (await positions(variant.id)).body.data.positions;
    expect(rows.map((row: { stockStateCode: string; state: { supplyStage: string } }) => [row.stockStateCode, row.state.supplyStage])).toEqual(expected);
  });

  it.each([
    ["an unknown variant", demoId("variant", 999), "", 404, "VARIANT_NOT_FOUND"],
    ["another tenant's warehouse", HF_10, `?warehouseId=${KIEL_WAREHOUSE_ID}`, 404, "WAREHOUSE_NOT_FOUND"],
  ])("refuses %s", async (_, variantId, query, status, code) => {
    const answer = await positions(variantId, query);
    expect(answer.status).toBe(status);
    expect(answer.body.code).toBe(code);
  });

  it("keeps tenants apart", async () => {
    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    expect((await positions(HF_10, "", admin)).status).toBe(404);
    const own = (await positions(demoId("variant", 502), "", admin)).body.data.positions;
    expect(own.map((row: { warehouseId: string; quantity: number }) => [row.warehouseId, row.quantity])).toEqual([[KIEL_WAREHOUSE_ID, 10]]);
  });
});
