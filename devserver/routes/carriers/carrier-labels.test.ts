import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { openStream, startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
let token: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
});
afterAll(async () => {
  await server.stop();
});
beforeEach(async () => {
  await server.sim("/reset");
  token = await server.signIn(DEMO_EMAILS.packer);
});

const orderId = (number: string) => {
  const order = server.state.data.orders.find((entry) => entry.record.order_number === number || entry.record.shop_order_id === number);
  if (!order) throw new Error(`no demo order ${number}`);
  return order.record.id;
};
const order = async (id: string) => (await server.call(`/api/orders/${id}`, { token })).body.data;
const bookings = async (id?: string) => (await server.sim(`/carriers/bookings${id ? `?orderId=${id}` : ""}`, undefined, "GET")).body.data;
const decoded = (base64: string) => Buffer.from(base64, "base64").toString("utf8");

const genericLabel = (id: string, body: Record<string, unknown>, key?: string) =>
  server.call(`/api/orders/${id}/shipping-labels`, { token, body, headers: key ? { "idempotency-key": key } : {} });
const GLS = { carrier_code: "gls", credential_id: "cred-gls-hh", warehouse_id: HAMBURG_WAREHOUSE_ID, weight_kg: 1.2, carrier_service: "PARCEL" };

const dhlBody = (products: Array<Record<string, unknown>>, settings: Record<string, unknown> = {}) => ({
  selectedWarehouse: { id: HAMBURG_WAREHOUSE_ID },
  packagesWithProducts: [{ products, weight: 900 }],
  labelSettings: { serviceType: "V01PAK", includeReturnLabel: false, docFormat: "PDF", ...settings },
  confirmStockIssues: true,
});
const dhlLabel = (id: string, body: unknown, key?: string) =>
  server.call(`/api/orders/${id}/dhl-labels`, { token, body, headers: key ? { "idempotency-key": key } : {} });

describe("carrier accounts", () => {
  it.each([
    ["Hamburg: GLS, Pakajo, Jumingo and an inactive account, no DHL", HAMBURG_WAREHOUSE_ID, 200, ["gls", "pakajo", "jumingo", "ups"]],
    ["Leipzig: none", LEIPZIG_WAREHOUSE_ID, 200, []],
    ["another tenant's warehouse", KIEL_WAREHOUSE_ID, 404, null],
    ["no warehouse", "", 400, null],
  ])("%s", async (_case, warehouseId, status, codes) => {
    const answer = await server.call(`/api/carrier-credentials?warehouse_id=${warehouseId}`, { token });
    expect(answer.status).toBe(status);
    if (codes === null) return;
    expect(answer.body.data.map((account: any) => account.carrierCode)).toEqual(codes);
    expect(answer.body.data.filter((account: any) => !account.isActive).map((account: any) => account.carrierCode)).toEqual(codes.length ? ["ups"] : []);
  });
});

describe("generic label contract", () => {
  it("books a GLS label as a real PDF, writes the shipment to the order without closing it, and announces the change", async () => {
    const id = orderId("#1046");
    const stream = await openStream(server.url, token);
    expect((await stream.next())?.event).toBe("ready");
    const answer = await genericLabel(id, GLS);
    expect(answer.status).toBe(201);
    expect(answer.body).toMatchObject({ success: true, carrier: "gls", trackingNumber: expect.any(String) });
    expect(answer.body.data).toBeUndefined();
    expect(decoded(answer.body.labelBase64).startsWith("%PDF-1.4")).toBe(true);
    expect(decoded(answer.body.labelBase64)).toContain("Sendungsnummer: " + answer.body.trackingNumber);

    const stored = await order(id);
    expect(stored.status).toBe("PENDING");
    expect(stored.fulfillment_status).toBe("UNSHIPPED");
    expect(stored.fulfillments.at(-1)).toMatchObject({
      tracking_number: answer.body.trackingNumber,
      label_data: answer.body.labelBase64,
      label_format: "PDF",
      carrier: "gls",
      created_at: expect.any(String),
      package_info: { products: [{ sku: "KS-03", quantity: 2 }], label_required: false },
    });
    const frame = await stream.next();
    stream.close();
    expect(frame?.event).toBe("order_changed");
    expect(JSON.parse(frame!.data)).toMatchObject({ entityId: id });
    expect((await bookings(id)).count).toBe(1);
  });

  it("books a Pakajo tariff as a PNG label, the cheapest of a category without tariff, and a shipment without label with neither", async () => {
    const base = { carrier_code: "pakajo", credential_id: "cred-pakajo-hh", warehouse_id: HAMBURG_WAREHOUSE_ID, weight_kg: 0.8 };
    const chosen = await genericLabel(orderId("#1046"), { ...base, shipping_product_id: 122, produktcode: 2 });
    expect(chosen.status).toBe(201);
    expect(chosen.body.labelBase64.startsWith("iVBORw")).toBe(true);
    expect((await order(orderId("#1046"))).fulfillments.at(-1).label_format).toBe("PNG");

    expect((await genericLabel(orderId("#1045"), { ...base, produktcode: 2 })).body.labelBase64.startsWith("iVBORw")).toBe(true);

    const bare = await genericLabel(orderId("#1042"), base);
    expect(bare.status).toBe(201);
    expect(bare.body).toMatchObject({ trackingNumber: expect.any(String), labelBase64: null });
    expect((await order(orderId("#1042"))).fulfillments.at(-1)).toMatchObject({ label_data: "", package_info: { label_required: true } });
  });

  it("adds the return label an OTTO order needs", async () => {
    const answer = await genericLabel(orderId("OT-88120001"), GLS);
    expect(answer.body.returnLabel).toMatchObject({ trackingNumber: expect.any(String), carrier: "hermes" });
    expect(decoded(answer.body.returnLabel.labelBase64)).toContain("Retoure");
  });

  it.each([
    ["no carrier code", { ...GLS, carrier_code: "" }, 400, "VALIDATION_ERROR"],
    ["an account of another carrier", { ...GLS, carrier_code: "jumingo" }, 404, "CARRIER_CREDENTIAL_NOT_FOUND"],
    ["an inactive account", { ...GLS, carrier_code: "ups", credential_id: "cred-ups-hh" }, 409, "CARRIER_CREDENTIAL_INACTIVE"],
    ["no warehouse", { ...GLS, warehouse_id: undefined }, 400, "VALIDATION_ERROR"],
    ["another tenant's warehouse", { ...GLS, warehouse_id: KIEL_WAREHOUSE_ID }, 404, "WAREHOUSE_NOT_FOUND"],
    ["a weight of 0", { ...GLS, weight_kg: 0 }, 400, "VALIDATION_ERROR"],
    ["an unknown GLS product", { ...GLS, carrier_service: "ROCKET" }, 400, "VALIDATION_ERROR"],
    [
      "a Pakajo tariff too small for the weight",
      { carrier_code: "pakajo", credential_id: "cred-pakajo-hh", warehouse_id: HAMBURG_WAREHOUSE_ID, weight_kg: 3, shipping_product_id: 111 },
      422,
      "PAKAJO_PRODUCT_INVALID",
    ],
  ])("refuses %s and books nothing", async (_case, body, status, code) => {
    const answer = await genericLabel(orderId("#1046"), body);
    expect(answer.status).toBe(status);
    expect(answer.body.code).toBe(code);
    expect((await bookings()).count).toBe(0);
  });
});

describe("orders that get no label", () => {
  it.each([
    [
      "held",
      async (id: string) => void (await server.call(`/api/orders/${id}/hold`, { token, body: { reasonCode: "ADRESSE_PRUEFEN" } })),
      409,
      "ORDER_ON_HOLD",
    ],
    ["cancelled", async () => {}, 409, "ORDER_CANCELLED"],
    ["shipped by Amazon", async () => {}, 409, "ORDER_FULFILLED_BY_AMAZON"],
    ["already shipped", async () => {}, 409, "ORDER_ALREADY_SHIPPED"],
  ] as const)("%s: both contracts refuse", async (state, prepare, status, code) => {
    const number = { held: "#1046", cancelled: "#2108", "shipped by Amazon": "WC-20451", "already shipped": "#1043" }[state];
    const id = orderId(number);
    await prepare(id);
    for (const answer of [await genericLabel(id, GLS), await dhlLabel(id, dhlBody([{ title: "x", quantity: 1, sku: "KS-03" }]))]) {
      expect(answer.status).toBe(status);
      expect(answer.body.code).toBe(code);
    }
    expect((await bookings()).count).toBe(0);
  });

  it("a second generic label after the whole order was booked is refused", async () => {
    const id = orderId("#1046");
    expect((await genericLabel(id, GLS)).status).toBe(201);
    expect((await genericLabel(id, GLS)).body.code).toBe("ORDER_ALREADY_SHIPPED");
    expect((await bookings(id)).count).toBe(1);
  });
});

describe("DHL label contract", () => {
  const PRODUCTS = {
    zn: { title: "Zink", quantity: 1, sku: "ZN-100" },
    mg: { title: "Magnesium", quantity: 1, sku: "MG-120" },
    om: { title: "Omega", quantity: 1, sku: "OM3-90" },
  };

  it("closes the order with the last part: a subset leaves it PARTIALLY_SHIPPED, the rest makes it SHIPPED and COMPLETED", async () => {
    const id = orderId("#2105");
    const first = await dhlLabel(id, dhlBody([PRODUCTS.zn, PRODUCTS.mg]));
    expect(first.status).toBe(201);
    const label = first.body.data.shipping_labels[0];
    expect(label).toMatchObject({ label_format: "PDF", tracking_number: expect.stringMatching(/^00340435\d{12}$/) });
    expect(decoded(label.label_data).startsWith("%PDF")).toBe(true);
    expect(first.body.data.return_labels).toBeUndefined();
    let stored = await order(id);
    expect([stored.status, stored.fulfillment_status]).toEqual(["PENDING", "PARTIALLY_SHIPPED"]);
    expect(stored.fulfillments.at(-1).package_info.products.map((item: any) => item.sku)).toEqual(["ZN-100", "MG-120"]);

    expect((await dhlLabel(id, dhlBody([PRODUCTS.zn]))).body.code).toBe("QUANTITY_EXCEEDS_OPEN");
    expect((await dhlLabel(id, dhlBody([PRODUCTS.om]))).status).toBe(201);
    stored = await order(id);
    expect([stored.status, stored.fulfillment_status]).toEqual(["COMPLETED", "SHIPPED"]);
    expect((await bookings(id)).count).toBe(2);
  });

  it("answers ZPL as base64 of DHL's own 824-dot layout, and a return label when asked", async () => {
    const answer = await dhlLabel(orderId("#2105"), dhlBody([PRODUCTS.zn], { docFormat: "ZPL2", printFormat: "910-300-400", includeReturnLabel: true }));
    const label = answer.body.data.shipping_labels[0];
    expect(label.label_format).toBe("ZPL2");
    const zpl = decoded(label.label_data);
    expect(zpl.startsWith("^XA")).toBe(true);
    expect(zpl).toContain("^PW824");
    expect(zpl).toContain("^FO0,0^GB824");
    expect(zpl).toContain(label.tracking_number);
    expect(decoded(answer.body.data.return_labels[0].label_data).startsWith("%PDF")).toBe(true);
  });

  it("refuses a bad address (booking) and reports it in the dry run, which books nothing", async () => {
    const id = orderId("#1046");
    server.state.data.orders.find((entry) => entry.record.id === id)!.record.shipping_address.address1 =
      "Sehr lange Straße mit viel zu vielen Zeichen für DHL 123";
    const dry = await server.call(`/api/orders/${id}/dhl-labels?validate=true`, { token, body: dhlBody([{ title: "x", quantity: 1, sku: "KS-03" }]) });
    expect(dry.body.data).toEqual({ valid: false, messages: ["Straße und Hausnummer sind länger als 50 Zeichen."], provider: "dhl-parcel-de" });
    const booking = await dhlLabel(id, dhlBody([{ title: "x", quantity: 1, sku: "KS-03" }]));
    expect([booking.status, booking.body.code]).toEqual([422, "DHL_ADDRESS_INVALID"]);

    const fine = await server.call(`/api/orders/${orderId("#1045")}/dhl-labels?validate=true`, { token, body: dhlBody([]) });
    expect(fine.body.data).toEqual({ valid: true, messages: [], provider: "dhl-parcel-de" });
    expect((await bookings()).count).toBe(0);
    expect((await order(orderId("#1045"))).fulfillments).toEqual([]);
  });

  it("asks for confirmation of stock issues unless the body confirms them", async () => {
    const id = orderId("OT-88120003"); // blocked stock in Hamburg
    const unconfirmed = await dhlLabel(id, { ...dhlBody([{ title: "x", quantity: 1, sku: "SK-200" }]), confirmStockIssues: false });
    expect(unconfirmed.body.code).toBe("STOCK_ISSUES_REQUIRE_CONFIRMATION");
    expect((await dhlLabel(id, dhlBody([{ title: "x", quantity: 1, sku: "SK-200" }]))).status).toBe(201);
  });
});

describe("exactly once", () => {
  it("a repeat with the same key gets the first answer and books nothing more, on both contracts", async () => {
    const first = await genericLabel(orderId("#1046"), GLS, "key-gls");
    const repeat = await genericLabel(orderId("#1046"), GLS, "key-gls");
    expect(repeat.headers.get("idempotent-replayed")).toBe("true");
    expect(repeat.body).toEqual(first.body);
    const dhl = dhlBody([{ title: "Zink", quantity: 1, sku: "ZN-100" }]);
    const dhlFirst = await dhlLabel(orderId("#2105"), dhl, "key-dhl");
    expect((await dhlLabel(orderId("#2105"), dhl, "key-dhl")).body).toEqual(dhlFirst.body);
    expect((await bookings()).count).toBe(2);
  });

  it("a booking whose answer was lost is done; the retry with its key gets the label without a second booking", async () => {
    const id = orderId("#1046");
    await server.sim("/faults", { method: "POST", path: `/api/orders/${id}/shipping-labels`, drop: true, after: true, times: 1 });
    await expect(genericLabel(id, GLS, "key-lost")).rejects.toThrow();
    expect((await bookings(id)).count).toBe(1);
    const retry = await genericLabel(id, GLS, "key-lost");
    expect(retry.status).toBe(201);
    expect(retry.body.trackingNumber).toBe((await bookings(id)).bookings[0].trackingNumber);
    expect((await bookings(id)).count).toBe(1);
  });
});

describe("test controls", () => {
  it("the next label answers with a tracking number but no label, once (per carrier when named)", async () => {
    await server.sim("/carriers/next-label", { carrier: "dhl" });
    const gls = await genericLabel(orderId("#1045"), GLS);
    expect(gls.body.labelBase64).not.toBeNull();
    const dhl = await dhlLabel(orderId("#2105"), dhlBody([{ title: "Zink", quantity: 1, sku: "ZN-100" }]));
    expect(dhl.body.data.shipping_labels[0]).toMatchObject({ tracking_number: expect.any(String), label_data: "" });
    expect((await order(orderId("#2105"))).fulfillments.at(-1).package_info.label_required).toBe(true);

    await server.sim("/carriers/next-label");
    expect((await genericLabel(orderId("#1046"), GLS)).body.labelBase64).toBeNull();
    expect((await genericLabel(orderId("#1042"), GLS)).body.labelBase64).not.toBeNull();
    const { bookings: list } = await bookings();
    expect(list.map((booking: any) => [booking.carrier, booking.withLabel])).toEqual([
      ["gls", true],
      ["dhl", false],
      ["gls", false],
      ["gls", true],
    ]);
  });

  it("a reset forgets bookings and the armed switch", async () => {
    await genericLabel(orderId("#1046"), GLS);
    await server.sim("/carriers/next-label");
    await server.sim("/reset");
    token = await server.signIn(DEMO_EMAILS.packer);
    expect((await bookings()).count).toBe(0);
    expect((await genericLabel(orderId("#1046"), GLS)).body.labelBase64).not.toBeNull();
  });
});

describe("Pakajo tariffs", () => {
  const options = (query: string) => server.call(`/api/carrier-shipping-options?carrier_code=pakajo&credential_id=cred-pakajo-hh&${query}`, { token });

  it("prices the tariffs that carry the weight, names the cheapest, filters by category and charges more abroad", async () => {
    const all = (await options("country_iso3=DEU&weight_g=800")).body.data;
    expect(all.options.map((option: any) => option.id)).toEqual([111, 121, 122, 123, 131, 161, 171]);
    expect(all.cheapest).toMatchObject({ id: 111, price: 2.2 });
    const heavy = (await options("country_iso3=DEU&weight_g=3000&produktcode=2")).body.data;
    expect(heavy.options.map((option: any) => option.id)).toEqual([121, 122, 123]);
    expect(heavy.cheapest.id).toBe(122);
    expect(heavy.options[0]).toMatchObject({ currency: "EUR", tracking: true, transitEcoFrom: 2, transitEcoTo: 3 });
    const abroad = (await options("country_iso3=AUT&weight_g=3000&produktcode=2")).body.data;
    expect(abroad.cheapest.price).toBeGreaterThan(heavy.cheapest.price);
    expect(abroad.options[2]).toMatchObject({ transitPrioFrom: 3, transitPrioTo: 3 });
  });

  it.each([
    ["another carrier", "/api/carrier-shipping-options?carrier_code=gls&credential_id=cred-gls-hh&country_iso3=DEU&weight_g=800", "CARRIER_NOT_SUPPORTED"],
    ["no weight", "/api/carrier-shipping-options?carrier_code=pakajo&credential_id=cred-pakajo-hh&country_iso3=DEU", "VALIDATION_ERROR"],
    ["a two-letter country", "/api/carrier-shipping-options?carrier_code=pakajo&credential_id=cred-pakajo-hh&country_iso3=DE&weight_g=800", "VALIDATION_ERROR"],
  ])("refuses %s with 400", async (_case, path, code) => {
    const answer = await server.call(path, { token });
    expect([answer.status, answer.body.code]).toEqual([400, code]);
  });
});
