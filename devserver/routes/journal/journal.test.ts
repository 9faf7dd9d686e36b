import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DEMO_DOCUMENT_IDS } from "../../data/journal/journal.js";
import { DEMO_TENANT_ID } from "../../data/session/tenants.js";
import { ADMIN_ID, DEMO_EMAILS, PACKER_ID } from "../../data/session/users.js";
import { HAMBURG_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
beforeEach(async () => {
  server = await startTestServer();
});
afterEach(() => server.stop());

interface Entry {
  documentId: string | null;
  documentNumber: string | null;
  documentStatus: string | null;
  reversalOfDocumentId: string | null;
  quantityDelta: number;
  fromBinCode: string | null;
  toBinCode: string | null;
  createdAt: string;
  actorUserId: string;
  actorName: string;
  note: string | null;
}

async function signInTo(email: string): Promise<string> {
  const token = await server.signIn(email);
  await server.call("/api/auth/switch-tenant", { token, body: { tenantId: DEMO_TENANT_ID } });
  return token;
}

async function journal(token: string, query = `?warehouseId=${HAMBURG_WAREHOUSE_ID}&limit=100`): Promise<Entry[]> {
  const answer = await server.call(`/api/inventory/journal${query}`, { token });
  expect(answer.status).toBe(200);
  return answer.body.data.entries;
}

const reverse = (token: string, documentId: string, body: unknown = { reason: "falscher Zielplatz gescannt" }) =>
  server.call(`/api/inventory/documents/${documentId}/reverse`, { token, body });

describe("GET /api/inventory/journal", () => {
  it("lists the warehouse's movements newest first with the document fields", async () => {
    const entries = await journal(await server.signIn(DEMO_EMAILS.packer));
    const times = entries.map((e) => e.createdAt);
    expect(times).toEqual([...times].sort().reverse());
    const transfer = entries.filter((e) => e.documentId === DEMO_DOCUMENT_IDS.transfer);
    expect(transfer).toHaveLength(3);
    expect(transfer[0]).toMatchObject({
      documentNumber: "UM-2027-0153",
      documentType: "TRANSFER",
      documentStatus: "POSTED",
      actorUserId: PACKER_ID,
      actorName: "Jonas Becker",
      fromBinCode: "R-01-01",
      toBinCode: "A-02-01",
    });
    expect(entries.some((e) => e.documentId === null)).toBe(true);
    expect(entries.some((e) => e.documentId === DEMO_DOCUMENT_IDS.leipzig)).toBe(false);
  });

  it("keeps to the tenant and the warehouse, honours the limit and refuses a foreign warehouse", async () => {
    const token = await server.signIn(DEMO_EMAILS.packer);
    const all = await journal(token, "");
    expect(all.some((e) => e.documentId === DEMO_DOCUMENT_IDS.leipzig)).toBe(true);
    expect(all.some((e) => e.documentId === DEMO_DOCUMENT_IDS.kiel)).toBe(false);
    expect((await journal(token, `?warehouseId=${LEIPZIG_WAREHOUSE_ID}`)).map((e) => e.documentId)).toEqual([DEMO_DOCUMENT_IDS.leipzig]);
    expect(await journal(token, "?limit=2")).toHaveLength(2);
    expect((await server.call(`/api/inventory/journal?warehouseId=${KIEL_WAREHOUSE_ID}`, { token })).status).toBe(404);
    expect((await server.call("/api/inventory/journal?limit=0", { token })).status).toBe(400);
  });
});

describe("POST /api/inventory/documents/{id}/reverse", () => {
  it("refuses members with 403 and changes nothing", async () => {
    const token = await server.signIn(DEMO_EMAILS.packer);
    const answer = await reverse(token, DEMO_DOCUMENT_IDS.transfer);
    expect(answer.status).toBe(403);
    expect(answer.body).toMatchObject({ success: false, code: "FORBIDDEN" });
    expect((await journal(token)).filter((e) => e.reversalOfDocumentId)).toEqual([]);
  });

  it("books a counter-document for an admin; the original stays, marked as taken back", async () => {
    const token = await signInTo(DEMO_EMAILS.admin);
    const answer = await reverse(token, DEMO_DOCUMENT_IDS.transfer);
    expect(answer.status).toBe(201);
    expect(answer.body.data).toMatchObject({ documentNumber: "ST-UM-2027-0153", reversalOfDocumentId: DEMO_DOCUMENT_IDS.transfer });

    const entries = await journal(token);
    const counter = entries.slice(0, 3);
    expect(counter.map((e) => [e.reversalOfDocumentId, e.quantityDelta, e.fromBinCode, e.toBinCode, e.actorUserId, e.note])).toEqual([
      [DEMO_DOCUMENT_IDS.transfer, -6, "A-02-01", "R-01-01", ADMIN_ID, "falscher Zielplatz gescannt"],
      [DEMO_DOCUMENT_IDS.transfer, -4, "A-02-02", "R-01-02", ADMIN_ID, "falscher Zielplatz gescannt"],
      [DEMO_DOCUMENT_IDS.transfer, -5, "A-02-03", "R-01-03", ADMIN_ID, "falscher Zielplatz gescannt"],
    ]);
    const original = entries.filter((e) => e.documentId === DEMO_DOCUMENT_IDS.transfer);
    expect(original.map((e) => e.documentStatus)).toEqual(["REVERSED", "REVERSED", "REVERSED"]);
  });

  it("takes a document back only once, also with a fresh idempotency key; a key repeat replays the first answer", async () => {
    const token = await signInTo(DEMO_EMAILS.admin);
    const first = await server.call(`/api/inventory/documents/${DEMO_DOCUMENT_IDS.issue}/reverse`, {
      token,
      body: { reason: "doppelt" },
      headers: { "idempotency-key": "k-1" },
    });
    const replay = await server.call(`/api/inventory/documents/${DEMO_DOCUMENT_IDS.issue}/reverse`, {
      token,
      body: { reason: "doppelt" },
      headers: { "idempotency-key": "k-1" },
    });
    expect(replay.status).toBe(201);
    expect(replay.body).toEqual(first.body);
    const second = await reverse(token, DEMO_DOCUMENT_IDS.issue);
    expect(second.status).toBe(409);
    expect(second.body.code).toBe("ALREADY_REVERSED");
    expect((await journal(token)).filter((e) => e.reversalOfDocumentId === DEMO_DOCUMENT_IDS.issue)).toHaveLength(2);
  });

  it.each([
    ["an empty reason", DEMO_DOCUMENT_IDS.adjustment, { reason: "  " }, 422, "VALIDATION_ERROR"],
    ["a draft", DEMO_DOCUMENT_IDS.draft, undefined, 409, "DOCUMENT_NOT_POSTED"],
    ["another tenant's document", DEMO_DOCUMENT_IDS.kiel, undefined, 404, "DOCUMENT_NOT_FOUND"],
    ["an unknown document", "nope", undefined, 404, "DOCUMENT_NOT_FOUND"],
  ])("refuses %s", async (_name, documentId, body, status, code) => {
    const token = await signInTo(DEMO_EMAILS.admin);
    const answer = await reverse(token, documentId, body);
    expect([answer.status, answer.body.code]).toEqual([status, code]);
  });

  it("refuses to take back a counter-document", async () => {
    const token = await signInTo(DEMO_EMAILS.admin);
    const counterId = (await reverse(token, DEMO_DOCUMENT_IDS.adjustment)).body.data.documentId;
    const answer = await reverse(token, counterId);
    expect([answer.status, answer.body.code]).toEqual([409, "DOCUMENT_IS_REVERSAL"]);
  });
});
