import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { demoId } from "../../data/ids.js";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS, PACKER_ID } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

const ORDER = demoId("order", 2); // #1042
const SECOND_TENANT_ORDER = demoId("order", 41);
const MIB = 1024 * 1024;
const PNG_HEAD = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

let server: TestServer;
let token: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
});
afterAll(() => server.stop());
beforeEach(async () => {
  await server.sim("/reset");
  token = await server.signIn(DEMO_EMAILS.packer);
});

const NEW_ISSUE = {
  orderId: ORDER,
  category: "FALSCHES_PRODUKT",
  severity: "MEDIUM",
  title: "Falsches Produkt am Packtisch — Auftrag #1042",
  description: "Gescannt/Betroffen: XYZ.",
};

const create = (body: unknown, headers?: Record<string, string>, as = token) => server.call("/api/tenant/issues", { token: as, method: "POST", body, headers });

function bytes(size: number, head: number[] = PNG_HEAD): Uint8Array<ArrayBuffer> {
  const data = new Uint8Array(size).map((_, i) => (i * 31) & 0xff);
  data.set(head.slice(0, size));
  return data;
}

/** Posts a multipart form as the station does; `parts` are the `file` fields. */
async function upload(
  issueId: string,
  parts: { name: string; type: string; data: Uint8Array<ArrayBuffer> }[],
  init: { body?: BodyInit; contentType?: string } = {},
) {
  let body = init.body;
  if (!body) {
    const form = new FormData();
    for (const part of parts) form.append("file", new File([part.data], part.name, { type: part.type }));
    body = form;
  }
  const headers: Record<string, string> = { authorization: `Bearer ${token}`, accept: "application/json" };
  if (init.contentType) headers["content-type"] = init.contentType;
  const res = await fetch(`${server.url}/api/tenant/issues/${issueId}/attachments`, { method: "POST", headers, body });
  return { status: res.status, body: await res.json() };
}

async function newIssueId(): Promise<string> {
  const answer = await create(NEW_ISSUE);
  expect(answer.status).toBe(201);
  return answer.body.data.issue.id;
}

describe("tenant issues", () => {
  it("creates an issue for the tenant's order, lists it and reads it back", async () => {
    const answer = await create({ ...NEW_ISSUE, title: "  Falsches Produkt am Packtisch — Auftrag #1042 " });
    expect(answer.status).toBe(201);
    const issue = answer.body.data.issue;
    expect(issue).toMatchObject({ ...NEW_ISSUE, orderNumber: "#1042", status: "OPEN", createdByUserId: PACKER_ID, attachmentCount: 0 });
    expect(issue.id).toMatch(/^[0-9a-f-]{36}$/);
    expect((await server.call(`/api/tenant/issues/${issue.id}`, { token })).body.data.issue).toEqual(issue);
    expect((await server.call("/api/tenant/issues", { token })).body.data.issues).toEqual([issue]);

    // Another tenant neither sees nor reads it.
    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    expect((await server.call("/api/tenant/issues", { token: admin })).body.data.issues).toEqual([]);
    expect((await server.call(`/api/tenant/issues/${issue.id}`, { token: admin })).status).toBe(404);
    expect((await server.call("/api/tenant/issues", {})).status).toBe(401);
  });

  it.each([
    ["no order id", { orderId: undefined }, 400],
    ["an order of another tenant", { orderId: SECOND_TENANT_ORDER }, 404],
    ["an unknown category", { category: "KAPUTT" }, 400],
    ["a severity in lower case", { severity: "medium" }, 400],
    ["a title of two characters after trimming", { title: "  ab  " }, 400],
    ["a title of 201 characters", { title: "x".repeat(201) }, 400],
    ["a description that is not text", { description: 42 }, 400],
  ])("refuses %s", async (_name, change, status) => {
    const answer = await create({ ...NEW_ISSUE, ...change });
    expect(answer.status).toBe(status);
    expect(answer.body.success).toBe(false);
    expect((await server.call("/api/tenant/issues", { token })).body.data.issues).toEqual([]);
  });

  it("accepts a title of exactly 200 characters and an empty description", async () => {
    const answer = await create({ ...NEW_ISSUE, title: "y".repeat(200), description: "" });
    expect(answer.status).toBe(201);
    expect(answer.body.data.issue).toMatchObject({ title: "y".repeat(200), description: "" });
  });

  it("a repeated idempotency key answers the first issue instead of opening a second", async () => {
    const key = { "idempotency-key": "report-1" };
    const first = await create(NEW_ISSUE, key);
    const again = await create(NEW_ISSUE, key);
    expect(again.status).toBe(201);
    expect(again.headers.get("idempotent-replayed")).toBe("true");
    expect(again.body).toEqual(first.body);
    expect((await server.call("/api/tenant/issues", { token })).body.data.issues).toHaveLength(1);
  });
});

describe("issue attachments", () => {
  it("stores a photo's bytes from the multipart field and serves them back under their type", async () => {
    const id = await newIssueId();
    const data = bytes(3000);
    const answer = await upload(id, [{ name: "karton.png", type: "image/png", data }]);
    expect(answer.status).toBe(201);
    const attachment = answer.body.data.attachment;
    expect(attachment).toMatchObject({ fileName: "karton.png", mimeType: "image/png", fileSize: 3000, uploadedByUserId: PACKER_ID });
    expect(Object.keys(attachment).sort()).toEqual(["createdAt", "fileName", "fileSize", "id", "mimeType", "uploadedByUserId"]);

    expect((await server.call(`/api/tenant/issues/${id}/attachments`, { token })).body.data.attachments).toEqual([attachment]);
    expect((await server.call(`/api/tenant/issues/${id}`, { token })).body.data.issue.attachmentCount).toBe(1);
    const photo = await fetch(`${server.url}/api/tenant/issues/${id}/attachments/${attachment.id}`, { headers: { authorization: `Bearer ${token}` } });
    expect(photo.status).toBe(200);
    expect(photo.headers.get("content-type")).toBe("image/png");
    expect(photo.headers.get("x-content-type-options")).toBe("nosniff");
    expect(new Uint8Array(await photo.arrayBuffer())).toEqual(data);
    expect((await fetch(`${server.url}/api/tenant/issues/${id}/attachments/${attachment.id}`)).status).toBe(401);
  });

  it.each([
    ["a GIF", [{ name: "a.gif", type: "image/gif", data: bytes(100) }], 415, "UNSUPPORTED_MEDIA_TYPE"],
    ["an empty JPEG", [{ name: "leer.jpg", type: "image/jpeg", data: new Uint8Array(0) }], 400, "EMPTY_FILE"],
    ["a PNG one byte over 5 MB", [{ name: "gross.png", type: "image/png", data: bytes(5 * MIB + 1) }], 413, "FILE_TOO_LARGE"],
    ["two files in one form", [1, 2].map((n) => ({ name: `${n}.png`, type: "image/png", data: bytes(10) })), 400, "FILE_REQUIRED"],
    ["a form without the file field", [], 400, "FILE_REQUIRED"],
  ])("refuses %s and stores nothing", async (_name, parts, status, code) => {
    const id = await newIssueId();
    const answer = await upload(id, parts);
    expect([answer.status, answer.body.code]).toEqual([status, code]);
    expect((await server.call(`/api/tenant/issues/${id}/attachments`, { token })).body.data.attachments).toEqual([]);
  });

  it.each([
    ["a JSON body", JSON.stringify({ file: "x" }), "application/json", "MULTIPART_REQUIRED"],
    [
      "a cut-off multipart body",
      '--b\r\ncontent-disposition: form-data; name="file"; filename="a.png"\r\n',
      "multipart/form-data; boundary=b",
      "INVALID_MULTIPART",
    ],
  ])("refuses %s", async (_name, body, contentType, code) => {
    const id = await newIssueId();
    const answer = await upload(id, [], { body, contentType });
    expect([answer.status, answer.body.code]).toEqual([400, code]);
  });

  it("takes a photo of exactly 5 MB, keeps only the base of the file name, and stops at ten photos", async () => {
    const id = await newIssueId();
    const exact = await upload(id, [{ name: "C:\\Fotos\\genau.webp", type: "image/webp", data: bytes(5 * MIB) }]);
    expect(exact.status).toBe(201);
    expect(exact.body.data.attachment).toMatchObject({ fileName: "genau.webp", fileSize: 5 * MIB });
    for (let n = 2; n <= 10; n++) expect((await upload(id, [{ name: `${n}.jpg`, type: "image/jpeg", data: bytes(50) }])).status).toBe(201);
    const eleventh = await upload(id, [{ name: "11.jpg", type: "image/jpeg", data: bytes(50) }]);
    expect([eleventh.status, eleventh.body.code]).toEqual([409, "TOO_MANY_ATTACHMENTS"]);
  });

  it("a photo for an unknown issue is refused, and a reset forgets every issue", async () => {
    expect((await upload(demoId("order", 2), [{ name: "a.png", type: "image/png", data: bytes(10) }])).status).toBe(404);
    await newIssueId();
    await server.sim("/reset");
    token = await server.signIn(DEMO_EMAILS.packer);
    expect((await server.call("/api/tenant/issues", { token })).body.data.issues).toEqual([]);
  });
});
