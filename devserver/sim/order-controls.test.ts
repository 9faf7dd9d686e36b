import { afterEach, describe, expect, it } from "vitest";
import { isOrderRecordPackable } from "../../ui/stations/packing/logic/order-shippable.js";
import type { OrderRecord } from "../../ui/stations/packing/logic/order-record.js";
import { demoId } from "../data/ids.js";
import { SECOND_TENANT_ID } from "../data/session/tenants.js";
import { DEMO_EMAILS } from "../data/session/users.js";
import { openStream, startTestServer, type SseReader, type TestServer } from "../test-support.js";

const START = Date.parse("2024-05-10T09:30:00Z");
const MINUTE = 60_000;

let server: TestServer;
let clock: number;
const readers: SseReader[] = [];

async function start(): Promise<string> {
  clock = START;
  server = await startTestServer({ now: () => clock, rateLimit: { maxStarts: 10_000 } });
  return server.signIn(DEMO_EMAILS.packer);
}

afterEach(async () => {
  readers.splice(0).forEach((reader) => reader.close());
  await server.stop();
});

/** Pages through the list as the packing queue does; returns the pages' rows. */
async function pages(token: string, query: string): Promise<OrderRecord[][]> {
  const result: OrderRecord[][] = [];
  for (let page = 1; ; page++) {
    const answer = await server.call(`/api/orders?${query}&perPage=100&sortDir=desc&page=${page}`, { token });
    expect(answer.status).toBe(200);
    result.push(answer.body.data.orders);
    if (answer.body.data.orders.length < 100) return result;
  }
}

const OPEN_QUEUE = "status=PENDING&hasShippingAddress=true";
const newest = (rows: OrderRecord[]) =>
  rows
    .map((row) => String(row.updated_at))
    .sort()
    .at(-1)!;

describe("POST /__sim/orders/seed", () => {
  it("replaces the demo tenant's orders by 250 open ones that the queue loads over three pages", async () => {
    const token = await start();
    const seeded = await server.sim("/orders/seed", { count: 250, replace: true });
    expect(seeded.status).toBe(200);
    expect(seeded.body.data).toMatchObject({ added: 250, total: 250, buildMs: expect.any(Number) });
    const loaded = await pages(token, OPEN_QUEUE);
    expect(loaded.map((page) => page.length)).toEqual([100, 100, 50]);
    const rows = loaded.flat();
    expect(new Set(rows.map((row) => row.id)).size).toBe(250);
    expect(new Set(rows.map((row) => row.order_number ?? row.shop_order_id)).size).toBe(250);
    expect(rows.filter(isOrderRecordPackable).length).toBeGreaterThan(240);
    expect((await server.call("/api/orders/holds", { token })).body.data.holds).toEqual([]);
  });

  it("adds batches with ids of their own, leaves other tenants alone, and a reset brings the demo back", async () => {
    const token = await start();
    const before = server.state.data.orders.length;
    const first = (await server.sim("/orders/seed", { count: 30 })).body.data;
    const second = (await server.sim("/orders/seed", { count: 20 })).body.data;
    expect(second.total - first.total).toBe(20);
    expect(server.state.data.orders).toHaveLength(before + 50);
    expect(new Set(server.state.data.orders.map((order) => order.record.id)).size).toBe(before + 50);
    expect((await server.call(`/api/orders/${second.firstId}`, { token })).body.data.status).toBe("PENDING");

    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    expect((await pages(admin, "status=PENDING")).flat()).toHaveLength(2);

    await server.sim("/reset");
    expect(server.state.data.orders).toHaveLength(before);
    // After a reset the same batch comes again.
    expect((await server.sim("/orders/seed", { count: 30 })).body.data.firstId).toBe(first.firstId);
  });

  it.each([
    ["no count", {}],
    ["count 0", { count: 0 }],
    ["count above 50,000", { count: 50_001 }],
    ["count as text", { count: "10" }],
  ])("refuses %s", async (_, body) => {
    await start();
    const before = server.state.data.orders.length;
    expect((await server.sim("/orders/seed", body)).status).toBe(422);
    expect(server.state.data.orders).toHaveLength(before);
  });
});

describe("POST /__sim/orders/touch", () => {
  it("announces a burst of changes, one order_changed per order, each moving updated_at", async () => {
    const token = await start();
    const reader = await openStream(server.url, token);
    readers.push(reader);
    expect((await reader.next())?.event).toBe("ready");
    clock = START + 5 * MINUTE;
    const { changed } = (await server.sim("/orders/touch", { count: 25 })).body.data;
    expect(changed).toHaveLength(25);
    const announced: string[] = [];
    for (let i = 0; i < 25; i++) announced.push(JSON.parse((await reader.next())!.data).entityId);
    expect(announced).toEqual(changed);
    const since = (await pages(token, `updatedSince=${encodeURIComponent(new Date(clock).toISOString())}`)).flat();
    expect(since.map((row) => row.id).sort()).toEqual([...changed].sort());
  });

  it("orders shipped elsewhere leave the open queue; the delta by watermark still returns them", async () => {
    const token = await start();
    const open = (await pages(token, OPEN_QUEUE)).flat();
    const watermark = newest(open);
    const shipped = [open[3].id, open[40].id];
    clock = START + 2 * MINUTE;
    expect((await server.sim("/orders/touch", { ids: shipped, ship: true })).status).toBe(200);

    const delta = (await pages(token, `updatedSince=${encodeURIComponent(watermark)}`)).flat();
    const left = delta.filter((row) => shipped.includes(row.id));
    expect(left.map((row) => [row.status, row.fulfillment_status])).toEqual([
      ["COMPLETED", "SHIPPED"],
      ["COMPLETED", "SHIPPED"],
    ]);
    expect(newest(delta) > watermark).toBe(true);
    const after = (await pages(token, OPEN_QUEUE)).flat().map((row) => row.id);
    expect(after).toHaveLength(open.length - 2);
    expect(after).not.toContain(shipped[0]);
  });

  it("an order cancelled in the shop leaves the open queue with nothing shipped, and its stations hear of it", async () => {
    const token = await start();
    const reader = await openStream(server.url, token);
    readers.push(reader);
    expect((await reader.next())?.event).toBe("ready");
    const id = (await pages(token, OPEN_QUEUE)).flat()[0].id;
    expect((await server.sim("/orders/touch", { ids: [id], cancel: true })).status).toBe(200);

    expect(JSON.parse((await reader.next())!.data)).toMatchObject({ entityId: id, action: "cancelled" });
    const record = (await server.call(`/api/orders/${id}`, { token })).body.data;
    expect([record.status, record.fulfillment_status]).toEqual(["CANCELLED", "UNSHIPPED"]);
    expect((await pages(token, OPEN_QUEUE)).flat().map((row) => row.id)).not.toContain(id);
  });

  it.each([
    ["neither count nor ids", {}, 422],
    ["ship and cancel at once", { ids: [demoId("order", 1)], ship: true, cancel: true }, 422],
    ["both count and ids", { count: 1, ids: [demoId("order", 1)] }, 422],
    ["ids that are not text", { ids: [1] }, 422],
    ["an unknown id", { ids: [demoId("order", 1), "unbekannt"] }, 404],
  ])("refuses %s and changes nothing", async (_, body, status) => {
    await start();
    const before = JSON.stringify(server.state.data.orders);
    expect((await server.sim("/orders/touch", body)).status).toBe(status);
    expect(JSON.stringify(server.state.data.orders)).toBe(before);
  });
});
