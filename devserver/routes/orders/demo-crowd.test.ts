import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { isAmazonFbaOrder } from "../../../ui/stations/packing/logic/amazon-meta.js";
import { orderExpressSignal } from "../../../ui/stations/packing/logic/express-meta.js";
import { readList, readObject, type OrderRecord } from "../../../ui/stations/packing/logic/order-record.js";
import { isOrderRecordPackable } from "../../../ui/stations/packing/logic/order-shippable.js";
import { orderVersandBis } from "../../../ui/stations/packing/logic/ship-deadline.js";
import { GARDEN_ORGANIZATION_ID } from "../../data/session/organizations.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { HAMBURG_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { DEMO_CROWD_ORDERS } from "../../state.js";
import { startTestServer, type TestServer } from "../../test-support.js";

// The demo as a packer sees it: the seeded crowd over all shops, read through the list route.
const SEED_TIME = Date.parse("2024-05-10T09:30:00Z");
const MINUTE = 60_000;

let server: TestServer;
let token: string;
let rows: OrderRecord[];
let hamburg: Map<string, string>;
let leipzig: Map<string, string>;

async function listAll(query: string): Promise<OrderRecord[]> {
  const all: OrderRecord[] = [];
  for (let page = 1; ; page++) {
    const answer = await server.call(`/api/orders?perPage=100&page=${page}${query}`, { token });
    expect(answer.status).toBe(200);
    all.push(...answer.body.data.orders);
    if (answer.body.data.orders.length < 100) return all;
  }
}

const levelsIn = async (warehouseId: string) =>
  new Map((await listAll(`&warehouseId=${warehouseId}`)).map((order) => [order.id, (order as { stockLevel?: string }).stockLevel ?? ""]));

beforeAll(async () => {
  server = await startTestServer({ now: () => SEED_TIME, rateLimit: { maxStarts: 10_000 } });
  token = await server.signIn(DEMO_EMAILS.packer);
  rows = await listAll("&status=PENDING&hasShippingAddress=true&sortDir=desc");
  hamburg = await levelsIn(HAMBURG_WAREHOUSE_ID);
  leipzig = await levelsIn(LEIPZIG_WAREHOUSE_ID);
});
afterAll(() => server.stop());

type Address = Record<string, string | undefined>;
const addressOf = (order: OrderRecord) => readObject<Address>(order.shipping_address) ?? {};
const linesOf = (order: OrderRecord) => readList(order.line_items) as Array<Record<string, unknown>>;
const deadlineIn = (order: OrderRecord) => {
  const deadline = orderVersandBis(order);
  return deadline ? (deadline.getTime() - SEED_TIME) / MINUTE : null;
};
const skuOf = (line: Record<string, unknown>) => String(line.sku);

describe("the demo crowd of open orders", () => {
  it("a few hundred open orders over every shop of both organisations, nearly all packable", async () => {
    expect(rows.length).toBeGreaterThanOrEqual(DEMO_CROWD_ORDERS);
    const packable = rows.filter(isOrderRecordPackable);
    expect(packable.length / rows.length).toBeGreaterThan(0.95);
    const shops = (await server.call("/api/shops?perPage=100", { token })).body.data.shops as Array<{ id: string; organization_id: string }>;
    expect(new Set(rows.map((order) => order.shop_id))).toEqual(new Set(shops.map((shop) => shop.id)));
    const gardenShops = new Set(shops.filter((shop) => shop.organization_id === GARDEN_ORGANIZATION_ID).map((shop) => shop.id));
    expect(rows.filter((order) => gardenShops.has(String(order.shop_id))).length).toBeGreaterThan(30);
  });

  // Each kind the packing table handles is there, several times where it is everyday business.
  const KINDS: Array<[string, (order: OrderRecord) => boolean, number]> = [
    ["set lines", (order) => linesOf(order).some((line) => skuOf(line).startsWith("SET-")), 3],
    ["Switzerland", (order) => addressOf(order).country_code === "CH", 1],
    ["United Kingdom", (order) => addressOf(order).country_code === "GB", 1],
    ["Norway", (order) => addressOf(order).country_code === "NO", 1],
    ["United States", (order) => addressOf(order).country_code === "US", 1],
    ["other EU countries", (order) => !["", "DE", "CH", "GB", "NO", "US"].includes(addressOf(order).country_code ?? ""), 10],
    ["'Deutschland' without code", (order) => addressOf(order).country === "Deutschland" && addressOf(order).country_code === "", 1],
    ["'Österreich' without code", (order) => addressOf(order).country === "Österreich" && addressOf(order).country_code === "", 1],
    ["parcel lockers and post offices", (order) => /packstation|postfiliale|paketshop/i.test(addressOf(order).address1 ?? ""), 4],
    ["a street beyond the DHL limit of 50", (order) => (addressOf(order).address1 ?? "").length > 50, 1],
    ["a name beyond the GLS limit of 40", (order) => `${addressOf(order).first_name} ${addressOf(order).last_name}`.length > 40, 2],
    ["express", orderExpressSignal, 10],
    ["overdue", (order) => (deadlineIn(order) ?? 0) < 0, 20],
    ["due within 4 hours", (order) => deadlineIn(order) !== null && deadlineIn(order)! >= 0 && deadlineIn(order)! < 240, 20],
    ["partly shipped", (order) => order.fulfillment_status === "PARTIALLY_SHIPPED", 3],
    ["Amazon FBA", isAmazonFbaOrder, 2],
    ["several positions", (order) => linesOf(order).length > 1, 40],
  ];

  it.each(KINDS)("has %s", (_, test, atLeast) => {
    expect(rows.filter(test).length).toBeGreaterThanOrEqual(atLeast);
  });

  it("the Hamburg station covers most orders; some only Leipzig can ship, some nobody", () => {
    const packable = rows.filter(isOrderRecordPackable);
    const pickableHere = packable.filter((order) => hamburg.get(order.id) === "pickable");
    expect(pickableHere.length / packable.length).toBeGreaterThan(0.75);
    const onlyLeipzig = packable.filter((order) => hamburg.get(order.id) !== "pickable" && leipzig.get(order.id) === "pickable");
    const nowhere = packable.filter((order) => hamburg.get(order.id) === "none" && leipzig.get(order.id) === "none");
    expect(onlyLeipzig.map((order) => linesOf(order).map(skuOf))).toContainEqual(["FPO-500"]);
    expect(nowhere.map((order) => linesOf(order).map(skuOf))).toContainEqual(["KBR-2L"]);
  });

  it.each([
    ["a set whose components all lie in Hamburg", ["SET-WELPE×1"], "pickable", "none"],
    ["a set with a component only in quarantine here, beside an article only Leipzig has", ["SET-GARTEN×1", "GK-10×1"], "unpickable_stock", "unpickable_stock"],
    ["too few in Hamburg, enough in Leipzig", ["KU-120×3"], "unpickable_stock", "pickable"],
    ["only in quarantine in Hamburg", ["PE-20×2"], "unpickable_stock", "pickable"],
  ])("judges stock through sets and states: %s", (_, lines, inHamburg, inLeipzig) => {
    const content = (order: OrderRecord) => linesOf(order).map((line) => `${skuOf(line)}×${line.quantity}`);
    const order = rows.find((candidate) => JSON.stringify(content(candidate)) === JSON.stringify(lines))!;
    expect([hamburg.get(order.id), leipzig.get(order.id)]).toEqual([inHamburg, inLeipzig]);
  });

  it("has holds (one released again) and pack skips within and beyond 30 days", async () => {
    const { holds } = (await server.call("/api/orders/holds", { token })).body.data;
    expect(holds.filter((hold: { active: boolean }) => hold.active)).toHaveLength(4);
    expect(holds.filter((hold: { active: boolean }) => !hold.active)).toHaveLength(1);
    const open = new Set(rows.map((order) => order.id));
    expect(holds.every((hold: { orderId: string }) => open.has(hold.orderId))).toBe(true);
    const { skips } = (await server.call("/api/orders/pack-skips", { token })).body.data;
    expect(skips.map((skip: { skipCount: number }) => skip.skipCount).sort()).toEqual([1, 2, 3]);
  });

  it("finds an article across every channel by its variant id, also on lines that carry none", async () => {
    const variant = server.state.data.catalogue.variants.find((v) => v.sku === "MFT-10-BL")!;
    const found = await listAll(`&variantId=${variant.id}`);
    const types = new Set(found.map((order) => order.shop_type));
    expect(types).toEqual(new Set(["kaufland", "otto", "ebay"]));
    expect(found.every((order) => JSON.stringify(order.line_items).includes("MFT-10-BL") || order.shop_type === "kaufland")).toBe(true);
  });

  it("is the same on every start", async () => {
    const again = await startTestServer({ now: () => SEED_TIME });
    try {
      expect(again.state.data.orders).toEqual(server.state.data.orders);
      expect(again.state.data.holds).toEqual(server.state.data.holds);
    } finally {
      await again.stop();
    }
  });
});
