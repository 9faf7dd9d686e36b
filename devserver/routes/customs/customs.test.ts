import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
let packer: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
});
afterAll(() => server.stop());
beforeEach(async () => {
  await server.sim("/reset");
  packer = await server.signIn(DEMO_EMAILS.packer);
});

const call = (path: string, body?: unknown, method?: string) => server.call(path, { token: packer, body, method });

async function customsOrder(request: Record<string, unknown> = {}): Promise<string> {
  return (await server.sim("/customs/order", request)).body.data.id;
}

async function pakajoLabel(orderId: string): Promise<void> {
  const answer = await call(`/api/orders/${orderId}/shipping-labels`, {
    carrier_code: "pakajo",
    credential_id: "cred-pakajo-hh",
    warehouse_id: HAMBURG_WAREHOUSE_ID,
    weight_kg: 0.8,
    produktcode: 0,
  });
  expect(answer.status).toBe(201);
}

const exportState = async (orderId: string) => (await call(`/api/orders/${orderId}/customs-export`)).body.data;
const reasonCodes = async (orderId: string) => (await exportState(orderId)).packGate.reasons.map((reason: { code: string }) => reason.code);

describe("customs export and its pack gate", () => {
  it("no export before a Pakajo label; after it the gate names every open step, and each step done takes its reason away", async () => {
    const orderId = await customsOrder({ country: "CH", lines: [{ sku: "VD3-60", qty: 1 }] });
    expect(await exportState(orderId)).toEqual({ shipments: [], documents: [], events: [], packGate: { blocked: false, reasons: [] } });
    await pakajoLabel(orderId);

    const state = await exportState(orderId);
    expect(state.shipments).toEqual([
      expect.objectContaining({
        status: "confirmed",
        commercial_invoice_required: true,
        invoice_copies: 2,
        verification_status: "pending",
        attached_confirmed_at: null,
      }),
    ]);
    const exportId = state.shipments[0].id;
    expect(state.packGate.blocked).toBe(true);
    expect(state.packGate.reasons.every((reason: { exportShipmentId: string }) => reason.exportShipmentId === exportId)).toBe(true);
    expect(await reasonCodes(orderId)).toEqual(["VERIFICATION_NOT_MATCHED", "INVOICE_MISSING", "DOCUMENTS_NOT_ATTACHED"]);

    expect((await call(`/api/orders/${orderId}/customs-export/${exportId}/verify`, {})).body.data.status).toBe("matched");
    const invoice = (await call(`/api/orders/${orderId}/customs-export/${exportId}/invoice`, {})).body.data;
    expect(invoice).toMatchObject({ version: 1, sourceHash: expect.stringMatching(/^[0-9a-f]{64}$/) });
    expect(await reasonCodes(orderId)).toEqual(["INVOICE_NOT_PRINTED", "DOCUMENTS_NOT_ATTACHED"]);

    const attachEarly = await call(`/api/orders/${orderId}/customs-export/${exportId}/attach`, {});
    expect(attachEarly.status).toBe(409);
    const pdf = await call(`/api/customs-documents/${invoice.documentId}`);
    expect(pdf.headers.get("content-type")).toBe("application/pdf");
    expect(String(pdf.body).startsWith("%PDF-1.4")).toBe(true);
    // Fewer copies than required, or a failed print, do not count.
    await call(`/api/customs-documents/${invoice.documentId}/print`, { success: true, copies: 1 });
    await call(`/api/customs-documents/${invoice.documentId}/print`, { success: false, copies: 0, error: "Papierstau" });
    expect(await reasonCodes(orderId)).toEqual(["INVOICE_NOT_PRINTED", "DOCUMENTS_NOT_ATTACHED"]);
    await call(`/api/customs-documents/${invoice.documentId}/print`, { success: true, copies: 2 });
    expect(await reasonCodes(orderId)).toEqual(["DOCUMENTS_NOT_ATTACHED"]);

    expect((await call(`/api/orders/${orderId}/customs-export/${exportId}/attach`, {})).status).toBe(200);
    expect((await exportState(orderId)).packGate).toEqual({ blocked: false, reasons: [] });
  });

  it("verify finds a mismatch while the master data lacks a tariff code, and matches once it is saved", async () => {
    const orderId = await customsOrder({ country: "US", lines: [{ sku: "LL-RT", qty: 1 }] });
    await pakajoLabel(orderId);
    const exportId = (await exportState(orderId)).shipments[0].id;
    const verify = () => call(`/api/orders/${orderId}/customs-export/${exportId}/verify`, {});
    const mismatch = (await verify()).body.data;
    expect(mismatch.status).toBe("mismatch");
    expect(mismatch.checks).toContainEqual({ check: "tariff_code", ok: false, message: "LL-RT: Kein Tarifcode für US" });

    const variant = (await call("/api/product-variants?sku=LL-RT")).body.data.items[0];
    const saved = await call(
      `/api/products/${variant.product_id}/customs`,
      { tariff_code: { variant_id: "", market: "us", code: "4201.00.30", source: "Packtisch", verified_at: "2024-05-10" } },
      "PUT",
    );
    expect(saved.body.data.tariffCode).toMatchObject({ market: "US", code: "42010030", variant_id: "" });
    expect((await verify()).body.data.status).toBe("matched");
    expect(await reasonCodes(orderId)).not.toContain("VERIFICATION_NOT_MATCHED");
  });

  it("a new invoice is the next version and needs printing again; another tenant sees none of it", async () => {
    const orderId = await customsOrder({ country: "CH", lines: [{ sku: "VD3-60", qty: 1 }] });
    await pakajoLabel(orderId);
    const exportId = (await exportState(orderId)).shipments[0].id;
    const first = (await call(`/api/orders/${orderId}/customs-export/${exportId}/invoice`, {})).body.data;
    await call(`/api/customs-documents/${first.documentId}/print`, { success: true, copies: 2 });
    const second = (await call(`/api/orders/${orderId}/customs-export/${exportId}/invoice`, {})).body.data;
    expect(second.version).toBe(2);
    expect(await reasonCodes(orderId)).toContain("INVOICE_NOT_PRINTED");

    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    expect((await server.call(`/api/customs-documents/${second.documentId}`, { token: admin })).status).toBe(404);
    expect((await server.call(`/api/orders/${orderId}/customs-export`, { token: admin })).status).toBe(404);
  });

  it("print records are checked", async () => {
    const orderId = await customsOrder({ country: "CH", lines: [{ sku: "VD3-60", qty: 1 }] });
    await pakajoLabel(orderId);
    const exportId = (await exportState(orderId)).shipments[0].id;
    const { documentId } = (await call(`/api/orders/${orderId}/customs-export/${exportId}/invoice`, {})).body.data;
    for (const body of [{ copies: 1 }, { success: true, copies: 21 }, { success: true, copies: 1.5 }, { success: false, copies: 0, error: "x".repeat(501) }]) {
      expect((await call(`/api/customs-documents/${documentId}/print`, body)).status).toBe(400);
    }
  });
});

describe("customs preview", () => {
  it("names each line's missing tariff code and weight with SKU, message and fix, books nothing", async () => {
    const orderId = await customsOrder({
      country: "US",
      lines: [
        { sku: "VD3-60", qty: 1 },
        { sku: "OM3-90", qty: 1 },
      ],
      weightless: true,
    });
    const answer = await call(`/api/orders/${orderId}/customs-export/preview`, { carrier_code: "pakajo", shipping_product_id: 1, weight_kg: 1 });
    expect(answer.status).toBe(422);
    expect(answer.body.payload.ok).toBe(false);
    const issues = answer.body.payload.issues.map((issue: { sku: string; code: string; fix: string }) => [issue.sku.slice(0, 4), issue.code, issue.fix]);
    expect(issues).toEqual([
      ["OM3-", "TARIFF_CODE_MISSING", "Tarifcode im Artikelstamm nachtragen"],
      ["ZOLL", "TARIFF_CODE_MISSING", "Tarifcode im Artikelstamm nachtragen"],
      ["ZOLL", "NET_WEIGHT_MISSING", "Gewicht im Artikelstamm nachtragen"],
    ]);
    expect(await exportState(orderId)).toMatchObject({ shipments: [], documents: [] });
  });

  it("complete master data passes", async () => {
    const orderId = await customsOrder({ country: "US", lines: [{ sku: "VD3-60", qty: 2 }] });
    const answer = await call(`/api/orders/${orderId}/customs-export/preview`, { carrier_code: "pakajo", shipping_product_id: 1, weight_kg: 1 });
    expect(answer.body.data).toEqual({ customs: { ok: true, issues: [] } });
  });
});

describe("product customs and net weights", () => {
  it("a code per product or variant and market replaces the one before; codes are judged by their digits", async () => {
    const variant = (await call("/api/product-variants?sku=OM3-90")).body.data.items[0];
    const put = (tariff: Record<string, unknown>) =>
      call(`/api/products/${variant.product_id}/customs`, { tariff_code: { source: "Packtisch", ...tariff } }, "PUT");
    expect((await put({ variant_id: "", market: "CH", code: "2106.90" })).status).toBe(200);
    expect((await put({ variant_id: "", market: "CH", code: "2106.90.98" })).status).toBe(200);
    expect((await put({ variant_id: variant.id, market: "CH", code: "2106 9099" })).status).toBe(200);
    for (const bad of [
      { market: "CH", code: "2106" },
      { market: "Schweiz", code: "210690" },
      { market: "CH", code: "210690", variant_id: "nope" },
    ]) {
      expect((await put(bad)).status).toBe(400);
    }
    const codes = (await call(`/api/products/${variant.product_id}/customs`)).body.data.tariffCodes;
    expect(codes.map((code: { variant_id: string; code: string }) => [code.variant_id, code.code])).toEqual([
      ["", "21069098"],
      [variant.id, "21069099"],
    ]);
    expect((await call("/api/products/unknown/customs")).status).toBe(404);
  });

  it("a net weight in g or kg becomes the variant's grams and is recorded with the old value", async () => {
    const variant = (await call("/api/product-variants?sku=OM3-90")).body.data.items[0];
    const post = (body: unknown) => call(`/api/product-variants/${variant.id}/net-weight`, body);
    expect((await post({ value: 0.25, unit: "kg", source: "Packtisch" })).body.data).toEqual({ success: true, grams: 250 });
    for (const bad of [
      { value: 0, unit: "g", source: "Packtisch" },
      { value: 5, unit: "lb", source: "Packtisch" },
      { value: 5, unit: "g", source: "PT" },
    ]) {
      expect((await post(bad)).status).toBe(400);
    }
    const recorded = (await server.sim("/customs", undefined, "GET")).body.data.netWeights;
    expect(recorded).toEqual([expect.objectContaining({ variantId: variant.id, oldGrams: 160, grams: 250, source: "Packtisch" })]);
  });
});
