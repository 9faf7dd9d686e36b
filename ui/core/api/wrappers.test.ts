import { describe, expect, it } from "vitest";
import type { Api } from "./api.js";
import { BASE_URL, fakeServer, jsonResponse } from "./api.fixture.js";

function sentPath(url: string): string {
  return url.slice(BASE_URL.length);
}

describe("wrappers with their own logic", () => {
  it.each<[string, (api: Api) => Promise<unknown>, string, string, unknown]>([
    ["ordersByIds joins the ids", (api) => api.ordersByIds(["a", "b", "c"]), "GET", "/api/orders?ids=a%2Cb%2Cc&page=1&perPage=3", undefined],
    ["variants adds operational", (api) => api.variants({ search: "rot blau" }), "GET", "/api/product-variants?search=rot+blau&operational=true", undefined],
    [
      "variants keeps the caller's operational",
      (api) => api.variants({ operational: "false", sku: "S" }),
      "GET",
      "/api/product-variants?operational=false&sku=S",
      undefined,
    ],
    [
      "receiptReconciliationCases maps names and drops empty values",
      (api) => api.receiptReconciliationCases({ warehouseId: "w1", status: "", page: 2, perPage: 25, search: " " }),
      "GET",
      "/api/tenant/inventory/receipt-reconciliation-cases?warehouse_id=w1&page=2&per_page=25",
      undefined,
    ],
    ["path values are percent-encoded", (api) => api.order("../admin?x=1"), "GET", "/api/orders/..%2Fadmin%3Fx%3D1", undefined],
    ["recordPackSkip without note", (api) => api.recordPackSkip("o1"), "POST", "/api/orders/pack-skips", { orderId: "o1" }],
    ["recordPackSkip with note", (api) => api.recordPackSkip("o1", "fehlt"), "POST", "/api/orders/pack-skips", { orderId: "o1", note: "fehlt" }],
    [
      "releaseOrderHold sends its note in the DELETE body",
      (api) => api.releaseOrderHold("o1", "geklärt"),
      "DELETE",
      "/api/orders/o1/hold",
      { note: "geklärt" },
    ],
    [
      "weighReturnCase leaves out non-finite weights",
      (api) => api.weighReturnCase("r1", 812, Number.NaN),
      "POST",
      "/api/returns/r1/weight",
      { weightActualG: 812 },
    ],
    ["closeReturn defaults replacementSent to false", (api) => api.closeReturn("r1"), "PATCH", "/api/inventory/returns/r1/close", { replacementSent: false }],
    ["pickDefer without reason sends an empty object", (api) => api.pickDefer("t1", "l1"), "POST", "/api/tenant/pick-tasks/t1/lines/l1/skip", {}],
    ["policy without warehouse", (api) => api.policy(), "GET", "/api/wms/policy", undefined],
    ["countSessions with warehouse", (api) => api.countSessions("w 1"), "GET", "/api/tenant/count-sessions?warehouseId=w+1", undefined],
    ["validateDhlAddress", (api) => api.validateDhlAddress("o1", { a: 1 }), "POST", "/api/orders/o1/dhl-labels?validate=true", { a: 1 }],
    ["closeIssuePhotoSession", (api) => api.closeIssuePhotoSession("i1", "s1"), "DELETE", "/api/tenant/issues/i1/photo-sessions?sessionId=s1", undefined],
    ["switchTenant", (api) => api.switchTenant("t2"), "POST", "/api/auth/switch-tenant", { tenantId: "t2" }],
    ["productHandling with shop", (api) => api.productHandling("p 1", "v1", "s1"), "GET", "/api/products/p%201/handling?variantId=v1&shopId=s1", undefined],
    ["productHandling without shop", (api) => api.productHandling("p1", "v1", null), "GET", "/api/products/p1/handling?variantId=v1", undefined],
  ])("%s", async (_name, call, method, path, body) => {
    const server = fakeServer();
    await call(server.api);
    expect(server.sent).toHaveLength(1);
    expect(server.sent[0].method).toBe(method);
    expect(sentPath(server.sent[0].url)).toBe(path);
    expect(server.lastJsonBody()).toEqual(body);
  });

  it("waveProposals returns the answer's data, or the answer when it has none", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(200, { success: true, data: { urgent: [], regular: [] } }), jsonResponse(200, { urgent: [1] }));
    await expect(server.api.waveProposals("w1", { mode: "express" })).resolves.toEqual({ urgent: [], regular: [] });
    expect(sentPath(server.sent[0].url)).toBe("/api/tenant/pick-tasks/wave-proposals?warehouseId=w1&mode=express");
    await expect(server.api.waveProposals("w1")).resolves.toEqual({ urgent: [1] });
  });

  it("uploads a photo as multipart field `file` without setting the content type", async () => {
    const server = fakeServer();
    const photo = new File([new Uint8Array([0xff, 0xd8])], "p.jpg", { type: "image/jpeg" });
    await server.api.uploadIssuePhoto("i1", photo);
    const body = server.sent[0].body as FormData;
    expect(body).toBeInstanceOf(FormData);
    expect((body.get("file") as File).name).toBe("p.jpg");
    expect(server.sent[0].headers.has("content-type")).toBe(false);
  });
});

describe("appendOrderNote", () => {
  it("posts a pack reason to its own route", async () => {
    const server = fakeServer();
    await server.api.appendOrderNote("o1", "pack_reason", "Kunde wünscht Teillieferung");
    expect(server.sent.map((r) => `${r.method} ${sentPath(r.url)}`)).toEqual(["POST /api/orders/o1/pack-reason"]);
    expect(server.lastJsonBody()).toEqual({ reason: "Kunde wünscht Teillieferung" });
  });

  it.each([404, 405])("falls back to the PATCH when the server lacks the route (%i)", async (status) => {
    const server = fakeServer();
    server.reply(jsonResponse(status, { error: "Not Found" }), jsonResponse(200, { success: true }));
    await expect(server.api.appendOrderNote("o1", "pack_reason", "x")).resolves.toEqual({ success: true });
    expect(server.sent.map((r) => `${r.method} ${sentPath(r.url)}`)).toEqual(["POST /api/orders/o1/pack-reason", "PATCH /api/orders/o1"]);
    expect(server.lastJsonBody()).toEqual({ note_attributes: [{ name: "pack_reason", value: "x" }] });
  });

  it("passes other failures of the first call on", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(403, { error: "FORBIDDEN" }));
    await expect(server.api.appendOrderNote("o1", "pack_reason", "x")).rejects.toMatchObject({ status: 403 });
    expect(server.sent).toHaveLength(1);
  });

  it("patches every other note name directly", async () => {
    const server = fakeServer();
    await server.api.appendOrderNote("o1", "pack_override", "{}");
    expect(server.sent.map((r) => r.method)).toEqual(["PATCH"]);
    expect(server.lastJsonBody()).toEqual({ note_attributes: [{ name: "pack_override", value: "{}" }] });
  });
});

describe("warehouse preconditions", () => {
  const CASES: Array<[string, (api: Api, warehouseId: string | null) => Promise<unknown>, string, string]> = [
    [
      "loadUnitByBarcode",
      (api, w) => api.loadUnitByBarcode("LU-1", w),
      "Lager für den Behälter-Scan fehlt.",
      "/api/tenant/load-units/barcode/LU-1?warehouseId=W1",
    ],
    [
      "refillOverview",
      (api, w) => api.refillOverview(w, { sort: "bin" }),
      "Lager für die Nachfüll-Übersicht fehlt.",
      "/api/tenant/wms/refill-overview?warehouseId=W1&sort=bin",
    ],
    ["carrierCredentials", (api, w) => api.carrierCredentials(w), "Lager-ID für Carrier-Zugangsdaten fehlt.", "/api/carrier-credentials?warehouse_id=W1"],
    [
      "putawayWorkOrders",
      (api, w) => api.putawayWorkOrders(w),
      "Lager-ID für Putaway-Arbeitsaufträge fehlt.",
      "/api/tenant/inventory/putaway-work-orders?warehouseId=W1",
    ],
  ];

  it.each(CASES)("%s refuses a missing or blank warehouse before sending", async (_name, call, message) => {
    for (const missing of [null, "", "   "]) {
      const server = fakeServer();
      await expect(call(server.api, missing)).rejects.toMatchObject({ name: "ApiError", message, status: 0, code: "WAREHOUSE_REQUIRED" });
      expect(server.sent).toHaveLength(0);
    }
  });

  it.each(CASES)("%s sends the trimmed warehouse id", async (_name, call, _message, path) => {
    const server = fakeServer();
    await call(server.api, "  W1 ");
    expect(sentPath(server.sent[0].url)).toBe(path);
  });
});

describe("idempotency keys of the wrappers", () => {
  it("pickClaim sends a new key each time and no body", async () => {
    const server = fakeServer();
    await server.api.pickClaim("t1");
    await server.api.pickClaim("t1");
    const [first, second] = server.sent.map((r) => r.headers.get("idempotency-key"));
    expect(first).toBeTruthy();
    expect(second).not.toBe(first);
    expect(server.sent[0].body).toBeUndefined();
  });

  it("binReceipt repeats the caller's key, else sends a fresh one, and refuses a blank one", async () => {
    const server = fakeServer();
    await server.api.binReceipt({ lines: [] }, { idempotencyKey: "receipt-42" });
    await server.api.binReceipt({ lines: [] }, { idempotencyKey: "receipt-42" });
    await server.api.binReceipt({ lines: [] });
    const keys = server.sent.map((r) => r.headers.get("idempotency-key"));
    expect(keys.slice(0, 2)).toEqual(["receipt-42", "receipt-42"]);
    expect(keys[2]).toMatch(/^[0-9a-f-]{36}$/);
    await expect(server.api.binReceipt({}, { idempotencyKey: "  " })).rejects.toMatchObject({ code: "IDEMPOTENCY_KEY_REQUIRED" });
    expect(server.sent).toHaveLength(3);
  });
});
