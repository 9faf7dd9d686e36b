import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { readList, type OrderRecord } from "../../../ui/stations/packing/logic/order-record.js";
import { isOrderShippedTodayForArchive } from "../../../ui/stations/packing/logic/ship-state.js";
import { SHIPPED_TODAY_COUNT, SHIPPED_TODAY_MARKER_SKU } from "../../data/orders/shipped-today.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

// The archive's questions to the order list, against the seeded shipments of the day. Local
// times, so the day is today's wherever the tests run.
const SEED_TIME = new Date(2024, 4, 10, 15, 30).getTime();
const MIDNIGHT = new Date(2024, 4, 10).toISOString();
const ARCHIVE_QUERY = `&fulfillmentStatus=SHIPPED,PARTIALLY_SHIPPED&updatedSince=${encodeURIComponent(MIDNIGHT)}&sortDir=desc`;

let server: TestServer;
let token: string;

async function rows(query: string): Promise<OrderRecord[]> {
  const answer = await server.call(`/api/orders?perPage=100&page=1${query}`, { token });
  expect(answer.status, JSON.stringify(answer.body)).toBe(200);
  return answer.body.data.orders;
}

beforeAll(async () => {
  server = await startTestServer({ now: () => SEED_TIME, rateLimit: { maxStarts: 10_000 }, crowdOrders: 1 });
  token = await server.signIn(DEMO_EMAILS.packer);
});
afterAll(() => server.stop());

describe("the order list as the shipped-orders archive asks it", () => {
  it("today's changes among the shipped orders: every shipment of today, and yesterday's order with today's note", async () => {
    const found = await rows(ARCHIVE_QUERY);
    const today = found.filter((order) => isOrderShippedTodayForArchive(order, SEED_TIME));
    expect(today).toHaveLength(SHIPPED_TODAY_COUNT);
    const others = found.filter((order) => !today.includes(order));
    expect(others).toHaveLength(1);
    expect(readList(others[0].note_attributes)).toContainEqual({ name: "pack_reason", value: "Kunde hat nachgefragt" });
    expect(today.filter((order) => order.fulfillment_status === "PARTIALLY_SHIPPED").length).toBeGreaterThanOrEqual(2);
    expect(today.some((order) => readList(order.fulfillments).length === 2)).toBe(true);
    // Without the day's watermark the older shipped demo orders come along as well.
    expect((await rows("&fulfillmentStatus=SHIPPED,PARTIALLY_SHIPPED")).length).toBeGreaterThan(found.length);
  });

  it("a list row carries its shipments as JSON text with tracking numbers but without the label; the detail keeps the label", async () => {
    const [row] = await rows(ARCHIVE_QUERY);
    expect(typeof row.fulfillments).toBe("string");
    const shipments = readList(row.fulfillments) as Array<Record<string, unknown>>;
    expect(shipments[0].tracking_number).toMatch(/^00340434\d{12}$/);
    expect(shipments.every((shipment) => !("label_data" in shipment))).toBe(true);
    const detail = (await server.call(`/api/orders/${row.id}`, { token })).body.data;
    expect(Buffer.from(detail.fulfillments.at(-1).label_data, "base64").subarray(0, 5).toString()).toBe("%PDF-");
  });

  it("narrows by article (variant id or SKU), search text and a single status", async () => {
    const variant = server.state.data.catalogue.variants.find(
      (v) => v.sku === SHIPPED_TODAY_MARKER_SKU && v.tenant_id === server.state.data.orders[0].tenantId,
    )!;
    const all = await rows(ARCHIVE_QUERY);
    const holding = all.filter((order) => readList(order.line_items).some((line) => (line as { sku?: string }).sku === SHIPPED_TODAY_MARKER_SKU));
    expect(holding.length).toBeGreaterThanOrEqual(6);
    const ids = (list: OrderRecord[]) => list.map((order) => order.id).sort();
    // Kaufland lines carry the offer id as their SKU: the server finds them through the variant.
    const byVariant = ids(await rows(`${ARCHIVE_QUERY}&variantId=${variant.id}`));
    expect(byVariant).toEqual(expect.arrayContaining(ids(holding)));
    expect(byVariant.length).toBeLessThan(all.length);
    expect(ids(await rows(`${ARCHIVE_QUERY}&sku=${SHIPPED_TODAY_MARKER_SKU.toLowerCase()}`))).toEqual(byVariant);
    const partial = await rows(`${ARCHIVE_QUERY.replace("SHIPPED,PARTIALLY_SHIPPED", "PARTIALLY_SHIPPED")}`);
    expect(partial.length).toBeGreaterThan(0);
    expect(partial.every((order) => order.fulfillment_status === "PARTIALLY_SHIPPED")).toBe(true);
    const target = all[3];
    const bySearch = await rows(`${ARCHIVE_QUERY}&search=${encodeURIComponent(String(target.order_number ?? target.shop_order_id))}`);
    expect(bySearch.map((order) => order.id)).toContain(target.id);
    expect(bySearch.length).toBeLessThan(all.length);
  });
});
