import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { demoId } from "../../data/ids.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { HAMBURG_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { startTestServer, type TestServer } from "../../test-support.js";

const OPEN = demoId("order", 2); // #1042: KS-03
const SHIPPED = demoId("order", 3); // #1043: KB-M, shipped
const PARTIAL = demoId("order", 4); // #1044: HF-10 shipped, LL-RT open
const SECOND_TENANT_ORDER = demoId("order", 41);

let server: TestServer;
let token: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  token = await server.signIn(DEMO_EMAILS.packer);
});
afterAll(() => server.stop());

async function notes(body: unknown, auth: string | null = token) {
  const res = await fetch(`${server.url}/api/tenant/orders/delivery-notes`, {
    method: "POST",
    headers: { accept: "application/pdf", "content-type": "application/json", ...(auth ? { authorization: `Bearer ${auth}` } : {}) },
    body: JSON.stringify(body),
  });
  const bytes = Buffer.from(await res.arrayBuffer());
  const json = res.headers.get("content-type")?.includes("application/json") ? JSON.parse(bytes.toString("utf8")) : null;
  return { status: res.status, type: res.headers.get("content-type"), text: bytes.toString("latin1"), json };
}

describe("POST /api/tenant/orders/delivery-notes", () => {
  it("answers the PDF file itself with the order's address and lines", async () => {
    const answer = await notes({ warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [OPEN] });
    expect(answer.status).toBe(200);
    expect(answer.type).toBe("application/pdf");
    expect(answer.text.startsWith("%PDF-1.4")).toBe(true);
    expect(answer.text.trimEnd().endsWith("%%EOF")).toBe(true);
    expect(answer.text).toContain("(Lieferschein #1042)");
    expect(answer.text).toContain("(Packstation 123)");
    expect(answer.text).toMatch(/\(1 x KS-03 /);
  });

  it.each([
    ["the remainder without includeShipped", PARTIAL, undefined, ["LL-RT"], ["HF-10"]],
    ["ordered quantities with includeShipped", PARTIAL, true, ["LL-RT", "HF-10"], []],
    ["a shipped order with includeShipped", SHIPPED, true, ["KB-M"], []],
  ])("lists %s", async (_name, orderId, includeShipped, listed, absent) => {
    const answer = await notes({ warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [orderId], ...(includeShipped ? { includeShipped } : {}) });
    expect(answer.status).toBe(200);
    for (const sku of listed) expect(answer.text).toMatch(new RegExp(`\\(1 x ${sku} `));
    for (const sku of absent) expect(answer.text).not.toContain(` x ${sku} `);
  });

  it.each([
    ["a fully shipped order without includeShipped", { warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [SHIPPED] }, 409, "ORDER_FULLY_SHIPPED"],
    ["an order of another tenant", { warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [SECOND_TENANT_ORDER] }, 404, "ORDER_NOT_FOUND"],
    ["an unknown warehouse", { warehouseId: "nope", orderIds: [OPEN] }, 404, "WAREHOUSE_NOT_FOUND"],
    ["no warehouse", { orderIds: [OPEN] }, 400, "VALIDATION_ERROR"],
    ["no order ids", { warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [] }, 400, "VALIDATION_ERROR"],
    ["an id that is no text", { warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [7] }, 400, "VALIDATION_ERROR"],
    ["includeShipped as text", { warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [OPEN], includeShipped: "yes" }, 400, "VALIDATION_ERROR"],
  ])("refuses %s in the JSON envelope", async (_name, body, status, code) => {
    const answer = await notes(body);
    expect(answer.status).toBe(status);
    expect(answer.json).toMatchObject({ success: false, code });
  });

  it("needs a signed-in user", async () => {
    const answer = await notes({ warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [OPEN] }, null);
    expect(answer.status).toBe(401);
    expect(answer.json).toMatchObject({ code: "UNAUTHORIZED" });
  });
});
