import { afterEach, describe, expect, it } from "vitest";
import { isAmazonFbaOrder } from "../../../ui/stations/packing/logic/amazon-meta.js";
import { orderExpressSignal } from "../../../ui/stations/packing/logic/express-meta.js";
import { lineSkuInfo } from "../../../ui/stations/packing/logic/line-codes.js";
import { marketplaceLogo } from "../../../ui/stations/packing/logic/marketplace-logo.js";
import { readList, type OrderRecord } from "../../../ui/stations/packing/logic/order-record.js";
import { isOrderRecordPackable } from "../../../ui/stations/packing/logic/order-shippable.js";
import { productDisplayTitle } from "../../../ui/stations/packing/logic/product-title.js";
import { orderSalesChannel } from "../../../ui/stations/packing/logic/sales-channel.js";
import { orderVersandBis } from "../../../ui/stations/packing/logic/ship-deadline.js";
import { orderShipState } from "../../../ui/stations/packing/logic/ship-state.js";
import { demoId } from "../../data/ids.js";
import { SHOP_IDS } from "../../data/orders/shops.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { openStream, startTestServer, type SseReader, type TestServer } from "../../test-support.js";

// The seed's moment; order times are relative to it.
const SEED_TIME = Date.parse("2024-05-10T09:30:00Z");
const MINUTE = 60_000;

let server: TestServer;
let clock: number;
const readers: SseReader[] = [];

// The hand-written orders only; the generated crowd has tests of its own (demo-crowd.test.ts).
async function start() {
  clock = SEED_TIME;
  server = await startTestServer({ now: () => clock, rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  return server.signIn(DEMO_EMAILS.packer);
}

afterEach(async () => {
  readers.splice(0).forEach((reader) => reader.close());
  await server.stop();
});

const numberOf = (order: OrderRecord) => order.order_number ?? order.shop_order_id;

async function list(token: string, query = ""): Promise<{ orders: OrderRecord[]; pagination: Record<string, unknown> }> {
  const answer = await server.call(`/api/orders${query}`, { token });
  expect(answer.status, JSON.stringify(answer.body)).toBe(200);
  return answer.body.data;
}

async function allRows(token: string, query = ""): Promise<OrderRecord[]> {
  return (await list(token, `?perPage=100${query}`)).orders;
}

async function stream(token: string): Promise<SseReader> {
  const reader = await openStream(server.url, token);
  readers.push(reader);
  expect((await reader.next())?.event).toBe("ready");
  return reader;
}

describe("GET /api/orders", () => {
  it("lists the tenant's orders newest first in the list shape", async () => {
    const token = await start();
    const rows = await allRows(token);
    expect(rows).toHaveLength(40);
    const row = rows.find((order) => order.order_number === "#1041")!;
    for (const field of ["shipping_address", "billing_address", "line_items", "shipping_lines", "integration_meta", "note_attributes", "fulfillment"]) {
      expect(typeof row[field], field).toBe("string");
    }
    expect(row.fulfillments).toBeUndefined();
    expect(readList(row.line_items).every((line) => !("product" in (line as object)) && !("variant" in (line as object)))).toBe(true);
    expect(row).not.toHaveProperty("pickable");
    const created = rows.map((order) => Date.parse(order.created_at as string));
    expect(created).toEqual([...created].sort((a, b) => b - a));
    expect(created[0]).toBe(SEED_TIME - 40 * MINUTE);

    const asc = await allRows(token, "&sortDir=asc");
    expect(asc.map((order) => order.id)).toEqual(rows.map((order) => order.id).reverse());
  });

  it("pages: every order exactly once, a short last page, and the pagination fields", async () => {
    const token = await start();
    const seen: string[] = [];
    for (let page = 1; ; page++) {
      const { orders, pagination } = await list(token, `?perPage=15&page=${page}`);
      seen.push(...orders.map((order) => order.id));
      expect(pagination).toEqual({ page, perPage: 15, totalPages: 3, hasNext: page < 3, totalItems: 40 });
      if (orders.length < 15) break;
    }
    expect(seen).toHaveLength(40);
    expect(new Set(seen).size).toBe(40);
  });

  const numbers = async (token: string, query: string) => (await allRows(token, query)).map(numberOf).sort();

  it.each([
    ["status", "&status=PENDING_PAYMENT", ["WC-20455"]],
    ["fulfillment status list", "&fulfillmentStatus=PARTIALLY_SHIPPED,FULFILLED", ["#1043", "#1044", "#2101", "#2107", "KL-4711-0820"]],
    [
      "shop list",
      `&shop=${SHOP_IDS.otto},${SHOP_IDS.ebay}`,
      ["12-11021-33001", "12-11021-33002", "12-11021-33003", "12-11021-33004", "OT-88120001", "OT-88120002", "OT-88120003", "OT-88120004", "OT-88120005"],
    ],
    ["search by order number", "&search=%231042", ["#1042"]],
    ["search by customer, any case", "&search=M%C3%9CLLER", ["#1041"]],
    ["search by postcode of a Kaufland address", "&search=39104", ["KL-4711-0816"]],
    ["article by SKU, also a Kaufland line's warehouse SKU", "&sku=tk-1l", ["12-11021-33002", "KL-4711-0817", "KL-4711-0820", "OT-88120002"]],
    ["article by variant id", `&variantId=${demoId("variant", 12)}`, ["WC-20451", "WC-20454", "WC-20456"]],
    ["shop and search combine", `&shop=${SHOP_IDS.pfotenglueck}&search=leipzig`, ["#1043"]],
    ["status narrows that further", `&status=PENDING&shop=${SHOP_IDS.pfotenglueck}&search=leipzig`, []],
  ])("filter: %s", async (_, query, expected) => {
    const token = await start();
    expect(await numbers(token, query)).toEqual(expected);
  });

  it("hasShippingAddress drops orders whose address has no text", async () => {
    const token = await start();
    const order = server.state.data.orders.find((o) => o.record.order_number === "#1046")!;
    order.record.shipping_address = { address1: " ", zip: "" };
    expect(await allRows(token)).toHaveLength(40);
    const withAddress = await allRows(token, "&hasShippingAddress=true");
    expect(withAddress.map(numberOf)).not.toContain("#1046");
    expect(withAddress).toHaveLength(39);
  });

  it("ids: exactly the requested orders of the tenant, up to 100 in one request", async () => {
    const token = await start();
    const ids = [demoId("order", 3), demoId("order", 1), "missing", demoId("order", 41)]; // 41 belongs to the second tenant
    const { orders } = await list(token, `?ids=${ids.join(",")}&page=1&perPage=4`);
    expect(orders.map((order) => order.id).sort()).toEqual([demoId("order", 1), demoId("order", 3)]);

    const hundred = Array.from({ length: 100 }, (_, i) => demoId("order", i + 1));
    expect((await list(token, `?ids=${hundred.join(",")}&perPage=100`)).orders).toHaveLength(40);
    const tooMany = await server.call(`/api/orders?ids=${[...hundred, demoId("order", 101)].join(",")}`, { token });
    expect(tooMany.status).toBe(400);
  });

  it("updatedSince returns the rows changed at or after the watermark", async () => {
    const token = await start();
    const newest = (await allRows(token))
      .map((order) => order.updated_at as string)
      .sort()
      .at(-1)!;
    expect((await allRows(token, `&updatedSince=${encodeURIComponent(newest)}`)).length).toBeGreaterThanOrEqual(1);
    clock = SEED_TIME + 5 * MINUTE;
    await server.call(`/api/orders/${demoId("order", 2)}/pack-reason`, { token, body: { reason: "Karton zu klein" } });
    const changed = await allRows(token, `&updatedSince=${encodeURIComponent(new Date(SEED_TIME + MINUTE).toISOString())}`);
    expect(changed.map((order) => order.id)).toEqual([demoId("order", 2)]);
  });

  it("with a warehouse of the tenant, reports the stock judgement per order", async () => {
    const token = await start();
    const rows = await allRows(token, `&warehouseId=${HAMBURG_WAREHOUSE_ID}`);
    const levelOf = (number: string) => rows.find((order) => numberOf(order) === number)!;
    expect(levelOf("#1041")).toMatchObject({ pickable: true, stockLevel: "pickable" });
    expect(levelOf("#1049")).toMatchObject({ pickable: false, stockLevel: "none" });
    expect(levelOf("OT-88120003")).toMatchObject({ pickable: false, stockLevel: "unpickable_stock" });
    const foreign = await server.call(`/api/orders?warehouseId=${KIEL_WAREHOUSE_ID}`, { token });
    expect(foreign.status).toBe(404);
    expect(foreign.body.code).toBe("WAREHOUSE_NOT_FOUND");
  });

  it.each([
    ["perPage above 100", "?perPage=101"],
    ["page not a number", "?page=zwei"],
    ["a parameter above 500 characters", `?shop=${"x".repeat(501)}`],
    ["updatedSince not a time", "?updatedSince=gestern"],
  ])("refuses %s with 400", async (_, query) => {
    const token = await start();
    const answer = await server.call(`/api/orders${query}`, { token });
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject({ success: false, code: "INVALID_QUERY" });
  });

  it("shows the second tenant only its own orders", async () => {
    const token = await start();
    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    expect((await allRows(admin)).map(numberOf).sort()).toEqual(["#501", "#502", "#503"]);
    expect((await server.call(`/api/orders/${demoId("order", 41)}`, { token })).status).toBe(404);
  });
});

describe("demo orders as the station reads them", () => {
  interface Signals {
    packable: boolean;
    express: boolean;
    logo: string | null;
    channel?: string;
    fba?: boolean;
    deadlineMin?: number | null;
  }

  // What the packing station derives from the seeded orders, in the list shape and in the detail shape.
  const SIGNALS: Array<[string, Signals]> = [
    ["#1041", { packable: true, express: true, logo: "Shopify", deadlineMin: 90 }],
    ["#1042", { packable: true, express: false, logo: "Shopify", deadlineMin: -120 }],
    ["#1043", { packable: false, express: false, logo: "Shopify", deadlineMin: null }],
    ["#1045", { packable: true, express: false, logo: "Fressnapf", channel: "Fressnapf" }],
    ["#1048", { packable: false, express: false, logo: "Shopify" }],
    ["#2101", { packable: true, express: false, logo: "Shop Apotheke", channel: "Shop Apotheke" }],
    ["#2102", { packable: true, express: false, logo: "TEMU", channel: "TEMU" }],
    ["#2103", { packable: true, express: true, logo: "TikTok", channel: "TikTok" }],
    ["#2104", { packable: true, express: false, logo: "DocMorris", channel: "DocMorris" }],
    ["#2108", { packable: false, express: false, logo: "Shopify" }],
    ["KL-4711-0815", { packable: true, express: false, logo: "Kaufland", deadlineMin: 240 }],
    ["WC-20451", { packable: true, express: false, logo: "Amazon", fba: true }],
    ["WC-20452", { packable: true, express: true, logo: "Amazon", fba: false, deadlineMin: 180 }],
    ["WC-20455", { packable: false, express: false, logo: null }],
    ["WC-20456", { packable: true, express: false, logo: null }],
    ["OT-88120001", { packable: true, express: true, logo: "Otto", deadlineMin: 120 }],
    ["OT-88120004", { packable: false, express: false, logo: "Otto" }],
    ["12-11021-33001", { packable: true, express: true, logo: "eBay" }],
    ["12-11021-33004", { packable: false, express: false, logo: "eBay" }],
  ];

  function signalsOf(order: OrderRecord, expected: Signals): Signals {
    const deadline = orderVersandBis(order);
    return {
      packable: isOrderRecordPackable(order),
      express: orderExpressSignal(order),
      logo: marketplaceLogo(order)?.label ?? null,
      ...(expected.channel === undefined ? {} : { channel: orderSalesChannel(order)?.label }),
      ...(expected.fba === undefined ? {} : { fba: isAmazonFbaOrder(order) }),
      ...(expected.deadlineMin === undefined ? {} : { deadlineMin: deadline && (deadline.getTime() - SEED_TIME) / MINUTE }),
    };
  }

  it("gives every signal the same in both shapes", async () => {
    const token = await start();
    const rows = await allRows(token);
    for (const [number, expected] of SIGNALS) {
      const row = rows.find((order) => numberOf(order) === number)!;
      const detail = (await server.call(`/api/orders/${row.id}`, { token })).body.data as OrderRecord;
      expect(signalsOf(row, expected), `${number} list`).toEqual(expected);
      expect(signalsOf(detail, expected), `${number} detail`).toEqual(expected);
    }
  });

  it("has 32 packable orders and the ship states of the detail shape", async () => {
    const token = await start();
    const rows = await allRows(token);
    expect(rows.filter(isOrderRecordPackable)).toHaveLength(32);
    const states: Record<string, string> = {};
    for (const number of ["#1041", "#1043", "#1044", "#2107", "KL-4711-0820", "OT-88120004"]) {
      const id = rows.find((order) => numberOf(order) === number)!.id;
      states[number] = orderShipState((await server.call(`/api/orders/${id}`, { token })).body.data);
    }
    expect(states).toEqual({
      "#1041": "open",
      "#1043": "shipped",
      "#1044": "partial",
      "#2107": "shipped",
      "KL-4711-0820": "partial",
      "OT-88120004": "shipped",
    });
  });

  it("detail lines carry product and variant: titles, weights, and Kaufland's offer id beside the warehouse SKU", async () => {
    const token = await start();
    const detail = (await server.call(`/api/orders/${demoId("order", 19)}`, { token })).body.data as OrderRecord;
    expect(detail.shop_order_id).toBe("KL-4711-0815");
    const [line] = readList(detail.line_items) as Array<Record<string, any>>;
    expect(line).toMatchObject({ variant_id: null, variant: { sku: "MFT-10-BL", weight: 240 } });
    expect(lineSkuInfo(line, true)).toEqual({ sku: "MFT-10-BL", kauflandSku: line.sku });
    expect(productDisplayTitle(line)).toBe("Mikrofasertücher 10er");
    expect(detail.fulfillments).toEqual([]);
    expect(detail.total_weight).toBe(480);
    expect((await server.call(`/api/orders/${demoId("order", 999)}`, { token })).body).toMatchObject({ success: false, code: "ORDER_NOT_FOUND" });
  });
});

describe("order changes", () => {
  const ORDER = demoId("order", 2);
  const detail = async (token: string) => (await server.call(`/api/orders/${ORDER}`, { token })).body.data as OrderRecord;

  it("a packer adds a pack reason: the note is appended, updated_at moves and the tenant's stations hear order_changed", async () => {
    const token = await start();
    const reader = await stream(token);
    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    const otherTenant = await stream(admin);

    clock = SEED_TIME + 7 * MINUTE;
    const answer = await server.call(`/api/orders/${ORDER}/pack-reason`, { token, body: { reason: "  Größerer Karton nötig " } });
    expect(answer.status).toBe(200);
    const order = await detail(token);
    expect(order.note_attributes).toEqual([{ name: "pack_reason", value: "Größerer Karton nötig" }]);
    expect(order.updated_at).toBe(new Date(clock).toISOString());

    const frame = await reader.next();
    expect(frame?.event).toBe("order_changed");
    expect(JSON.parse(frame!.data)).toEqual({ type: "order_changed", entityId: ORDER, action: "updated" });
    server.state.emitEvent("marker", {});
    expect((await otherTenant.next())?.event).toBe("marker");
  });

  it("a repeated idempotency key adds the note once and announces it once", async () => {
    const token = await start();
    const reader = await stream(token);
    for (let i = 0; i < 2; i++) {
      await server.call(`/api/orders/${ORDER}/pack-reason`, { token, body: { reason: "Polster" }, headers: { "idempotency-key": "k-1" } });
    }
    expect((await detail(token)).note_attributes).toHaveLength(1);
    server.state.emitEvent("marker", {});
    expect((await reader.next())?.event).toBe("order_changed");
    expect((await reader.next())?.event).toBe("marker");
  });

  it.each([
    ["no body", undefined],
    ["blank reason", { reason: "   " }],
    ["reason not text", { reason: 5 }],
  ])("refuses a pack reason with %s", async (_, body) => {
    const token = await start();
    const answer = await server.call(`/api/orders/${ORDER}/pack-reason`, { token, method: "POST", body });
    expect(answer.status).toBe(422);
    expect((await detail(token)).note_attributes).toEqual([]);
  });

  it("PATCH by an admin changes address, status and notes in one change", async () => {
    await start();
    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: DEMO_TENANT_ID } });
    const reader = await stream(admin);
    const address = { name: "Peter Schmidt", address1: "Packstation 124", zip: "80331", city: "München", country_code: "DE", postnummer: "123456789" };
    const answer = await server.call(`/api/orders/${ORDER}`, {
      token: admin,
      method: "PATCH",
      body: {
        shipping_address: address,
        fulfillment_status: "SHIPPED",
        status: "COMPLETED",
        note_attributes: [{ name: "pack_override", value: "Gewicht manuell" }],
      },
    });
    expect(answer.status).toBe(200);
    const order = await detail(admin);
    expect(order).toMatchObject({ shipping_address: address, fulfillment_status: "SHIPPED", status: "COMPLETED" });
    expect(order.note_attributes).toEqual([{ name: "pack_override", value: "Gewicht manuell" }]);
    expect(JSON.parse((await reader.next())!.data)).toMatchObject({ type: "order_changed", entityId: ORDER });

    await server.call(`/api/orders/${ORDER}`, { token: admin, method: "PATCH", body: { note_attributes: [{ name: "pack_reason", value: "x" }] } });
    expect((await detail(admin)).note_attributes).toHaveLength(2);
  });

  it.each([
    ["a packer (member)", "packer", { status: "COMPLETED" }, 403],
    ["an unknown field", "admin", { total_price: "0.00" }, 422],
    ["an empty body", "admin", {}, 422],
    ["one bad field among good ones", "admin", { status: "COMPLETED", fulfillment_status: "VERSENDET" }, 422],
    ["a note without name", "admin", { note_attributes: [{ value: "x" }] }, 422],
  ] as const)("PATCH by %s is refused and changes nothing", async (_, who, body, status) => {
    const packer = await start();
    const token = who === "packer" ? packer : await server.signIn(DEMO_EMAILS.admin);
    if (who === "admin") await server.call("/api/auth/switch-tenant", { token, body: { tenantId: DEMO_TENANT_ID } });
    const reader = await stream(token);
    const before = await detail(token);
    const answer = await server.call(`/api/orders/${ORDER}`, { token, method: "PATCH", body });
    expect(answer.status).toBe(status);
    expect(await detail(token)).toEqual(before);
    server.state.emitEvent("marker", {});
    expect((await reader.next())?.event).toBe("marker");
  });
});
