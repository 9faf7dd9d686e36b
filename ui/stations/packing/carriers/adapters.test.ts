import { describe, expect, it } from "vitest";
import { BASE_URL, fakeServer, jsonResponse } from "../../../core/api/api.fixture.js";
import { NO_SHIPPING_WAREHOUSE_MESSAGE } from "../../../core/warehouses/index.js";
import { orderTo, packContext } from "./logic/carrier-logic.fixture.js";
import type { PackContext } from "./logic/carrier-types.js";
import { getCarrierAdapter, hasDedicatedAdapter, makeGenericAdapter } from "./registry.js";
import { dhlAdapter } from "./dhl-adapter.js";
import { loadCarrierAccounts } from "./accounts.js";
import { base64ToUtf8, utf8ToBase64 } from "./label-text.js";

const PDF = "JVBERi0xLjQK";
const WAREHOUSES = [{ id: "wh-off", is_active: false }, { id: "wh-on" }];

function setup(...replies: Response[]) {
  const server = fakeServer();
  server.reply(...replies);
  const warehouses = async () => WAREHOUSES;
  const adapter = (code: string) => getCarrierAdapter(code, server.api, warehouses);
  const request = (i = 0) => {
    const sent = server.sent[i];
    return {
      path: sent.url.slice(BASE_URL.length),
      method: sent.method,
      key: sent.headers.get("idempotency-key"),
      body: typeof sent.body === "string" ? JSON.parse(sent.body) : sent.body,
    };
  };
  return { server, adapter, request };
}

const labelAnswer = (fields: Record<string, unknown> = {}) =>
  jsonResponse(201, { success: true, trackingNumber: "T1", labelBase64: PDF, carrier: "gls", ...fields });
const dhlAnswer = (label: Record<string, unknown>, extra: Record<string, unknown> = {}) =>
  jsonResponse(201, { success: true, data: { shipping_labels: [{ tracking_number: "00340435", ...label }], ...extra } });
const CALL = { idempotencyKey: "key-1" };

describe("registry", () => {
  it.each([
    [" DHL ", "dhl", "DHL", true],
    ["Pakajo", "pakajo", "Pakajo", true],
    ["gls", "gls", "GLS", true],
    ["JUMINGO", "jumingo", "Jumingo", true],
    ["ups", "ups", "UPS", false],
    ["", "generic", "GENERIC", false],
    [null, "generic", "GENERIC", false],
  ])("%j → %s", (code, adapterCode, name, dedicated) => {
    const adapter = getCarrierAdapter(code);
    expect([adapter.code, adapter.name, hasDedicatedAdapter(code)]).toEqual([adapterCode, name, dedicated]);
  });

  it("a generic adapter asks for an optional weight, no dimensions, sends the warehouse; the application's DHL adapter is the one instance", () => {
    expect(getCarrierAdapter("ups").capabilities).toEqual({
      weight: "optional",
      dimensions: false,
      services: false,
      products: false,
      returns: false,
      warehouse: true,
    });
    expect(getCarrierAdapter("dhl")).toBe(dhlAdapter);
    expect(makeGenericAdapter(" DPD ").code).toBe("dpd");
  });
});

describe("order labels", () => {
  it.each([
    [
      "gls",
      packContext({ service: "PARCEL", warehouseId: "wh-1", weightG: 900 }),
      { carrier_code: "gls", carrier_service: "PARCEL", warehouse_id: "wh-1", weight_kg: 0.9 },
    ],
    ["jumingo", packContext({ warehouseId: "wh-1", weightG: 900 }), { carrier_code: "jumingo", warehouse_id: "wh-1", weight_kg: 0.9 }],
    [
      "pakajo",
      packContext({ service: "17", produktcode: 2, warehouseId: "wh-1", weightG: 900 }),
      { carrier_code: "pakajo", shipping_product_id: 17, produktcode: 2, warehouse_id: "wh-1" },
    ],
    ["ups", packContext({ warehouseId: "wh-1", weightG: 900 }), { carrier_code: "ups", credential_id: "cred-gls", warehouse_id: "wh-1", weight_kg: 0.9 }],
  ])("%s posts the generic contract with the caller's key and returns the label", async (code, context, body) => {
    const { adapter, request } = setup(labelAnswer());
    const result = await adapter(code).createLabel(context, CALL);
    expect(request()).toMatchObject({ path: "/api/orders/order-1/shipping-labels", method: "POST", key: "key-1", body });
    expect(result).toMatchObject({ trackingNumber: "T1", labelBase64: PDF, format: "pdf", labelMime: "application/pdf" });
  });

  it("DHL posts its own contract with the caller's key and rewrites a ZPL label for 4 × 6", async () => {
    const zpl = "^XA^PW824^LH0,0^FO0,0^GB824,1200,4^FS^XZ";
    const { adapter, request } = setup(
      dhlAnswer({ label_data: utf8ToBase64(zpl), label_format: "zpl2" }, { return_labels: [{ tracking_number: "R1", label_data: PDF }] }),
    );
    const result = await adapter("dhl").createLabel(packContext({ labelFormat: "zpl2", warehouseId: "wh-1", weightG: 500 }), CALL);
    expect(request()).toMatchObject({
      path: "/api/orders/order-1/dhl-labels",
      key: "key-1",
      body: { selectedWarehouse: { id: "wh-1" }, labelSettings: { docFormat: "ZPL2" } },
    });
    expect(result).toMatchObject({ format: "zpl2", labelBase64: null, labelMime: null, carrier: "dhl", returnLabelBase64: PDF, returnTracking: "R1" });
    expect(base64ToUtf8(result.zpl!)).toBe("^XA^LS-16^PW784^FO0,0^GB824,1200,4^FS^XZ");
  });

  it.each([
    ["raw ZPL text", { label_data: "^XA^PW824^FDÄrger^FS^XZ", label_format: "ZPL2" }, { format: "zpl2", zplText: "^XA^LS-16^PW784^FDÄrger^FS^XZ" }],
    ["a PDF", { label_data: PDF, label_format: "PDF" }, { format: "pdf", labelBase64: PDF, labelMime: "application/pdf" }],
  ])("DHL answers %s", async (_case, label, expected) => {
    const { adapter } = setup(dhlAnswer(label));
    const { zplText, ...fields } = expected as Record<string, unknown>;
    const result = await adapter("dhl").createLabel(packContext({ warehouseId: "wh-1" }), CALL);
    expect(result).toMatchObject(fields);
    if (zplText) expect(base64ToUtf8(result.zpl!)).toBe(zplText);
  });

  it.each([
    ["generic: tracking without label", "gls", labelAnswer({ labelBase64: "" }), "Carrier hat Tracking erstellt, aber kein Label geliefert."],
    ["DHL: tracking without label", "dhl", dhlAnswer({ label_data: "", label_format: "PDF" }), "Carrier hat Tracking erstellt, aber kein Label geliefert."],
    ["DHL: ZPL that is not base64", "dhl", dhlAnswer({ label_data: "@@@", label_format: "ZPL2" }), "Carrier hat Tracking erstellt, aber kein Label geliefert."],
    ["DHL: no labels at all", "dhl", jsonResponse(201, { success: true, data: { shipping_labels: [] } }), "Carrier lieferte weder Tracking-Nummer noch Label"],
  ])("%s is an error, never a partial result", async (_case, code, answer, message) => {
    const { adapter } = setup(answer);
    await expect(adapter(code).createLabel(packContext({ warehouseId: "wh-1", service: "17", weightG: 500 }), CALL)).rejects.toThrow(message);
  });

  it("without a station warehouse takes the first active one of the cached list", async () => {
    const { adapter, request } = setup(labelAnswer());
    await adapter("jumingo").createLabel(packContext(), CALL);
    expect(request().body.warehouse_id).toBe("wh-on");
  });

  it("passes the server's refusal on unchanged", async () => {
    const { adapter } = setup(jsonResponse(409, { success: false, error: "Auftrag ist gesperrt — kein Label.", code: "ORDER_ON_HOLD" }));
    await expect(adapter("gls").createLabel(packContext({ warehouseId: "wh-1" }), CALL)).rejects.toMatchObject({ status: 409, code: "ORDER_ON_HOLD" });
  });

  it("hands the caller's key and signal to the API client", async () => {
    const { server, adapter } = setup(labelAnswer());
    const controller = new AbortController();
    const options: unknown[] = [];
    const send = server.api.createShippingLabel;
    server.api.createShippingLabel = function (this: typeof server.api, ...args: Parameters<typeof send>) {
      options.push(args[2]);
      return send.apply(this, args);
    };
    await adapter("gls").createLabel(packContext({ warehouseId: "wh-1" }), { ...CALL, signal: controller.signal });
    expect(options).toEqual([{ idempotencyKey: "key-1", signal: controller.signal }]);
  });
});

describe("refused before anything is sent", () => {
  const ALBANIEN = orderTo({ country: "Albanien" });
  it.each<[string, string, Partial<PackContext>, string]>([
    ["an unreadable country (DHL)", "dhl", { order: ALBANIEN, warehouseId: "wh-1" }, "Das Land in der Lieferadresse ist ungültig („Albanien“)"],
    ["an unreadable country (GLS)", "gls", { order: ALBANIEN, warehouseId: "wh-1" }, "Das Land in der Lieferadresse ist ungültig"],
    ["an unreadable country (generic)", "ups", { order: ALBANIEN, warehouseId: "wh-1" }, "Das Land in der Lieferadresse ist ungültig"],
    [
      "Pakajo without tariff",
      "pakajo",
      { service: "0", weightG: 500, warehouseId: "wh-1" },
      "Pakajo: kein gültiges Versandprodukt gewählt — bitte einen Tarif auswählen (sonst legt Pakajo die Sendung ohne Label an).",
    ],
    [
      "Pakajo tariff without weight",
      "pakajo",
      { service: "17", warehouseId: "wh-1" },
      "Pakajo-Tarif gewählt, aber kein Ist-Gewicht erfasst — bitte Gewicht eingeben.",
    ],
  ])("%s", async (_case, code, fields, message) => {
    const { server, adapter } = setup();
    await expect(adapter(code).createLabel(packContext(fields), CALL)).rejects.toThrow(message);
    expect(server.sent).toEqual([]);
  });

  it("no warehouse at all", async () => {
    const server = fakeServer();
    await expect(getCarrierAdapter("gls", server.api, async () => []).createLabel(packContext(), CALL)).rejects.toThrow(NO_SHIPPING_WAREHOUSE_MESSAGE);
    expect(server.sent).toEqual([]);
  });
});

describe("DHL products and address check", () => {
  it("offers the destination's products without asking the server", () => {
    const { server, adapter } = setup();
    expect(adapter("dhl").getProducts!({ order: orderTo({ country_code: "at" }) }).defaultCode).toBe("V53WPAK");
    expect(adapter("dhl").getProducts!({ order: orderTo({ country: "Deutschland" }) }).defaultCode).toBe("V62KP");
    expect(server.sent).toEqual([]);
  });

  it("runs the dry run with the label body and no key", async () => {
    const { adapter, request } = setup(jsonResponse(200, { success: true, data: { valid: false, messages: ["PLZ fehlt."] } }));
    const result = await adapter("dhl").validateAddress!(packContext({ warehouseId: "wh-1" }), CALL);
    expect(result).toEqual({ valid: false, messages: ["PLZ fehlt."], provider: "dhl-parcel-de" });
    expect(request()).toMatchObject({
      path: "/api/orders/order-1/dhl-labels?validate=true",
      key: null,
      body: { selectedWarehouse: { id: "wh-1" }, confirmStockIssues: true },
    });
  });

  it("an unreadable country is an invalid address without a dry run", async () => {
    const { server, adapter } = setup();
    const result = await adapter("dhl").validateAddress!(packContext({ order: orderTo({ country_code: "ZZ" }), warehouseId: "wh-1" }));
    expect(result.valid).toBe(false);
    expect(result.messages[0]).toContain("(„ZZ“)");
    expect(server.sent).toEqual([]);
  });
});

describe("Pakajo tariffs", () => {
  it("asks the tariff list without key and maps its options", async () => {
    const { adapter, request } = setup(
      jsonResponse(200, { success: true, data: { options: [{ id: 122, name: "DPD Classic", price: 5.8, transitEcoFrom: 1, transitEcoTo: 2 }] } }),
    );
    const options = await adapter("pakajo").getServices!(packContext({ order: orderTo({ country_code: "AT" }), weightG: 800, produktcode: "2" }), CALL);
    expect(options).toMatchObject([{ id: "122", name: "DPD Classic", price: 5.8, transitFrom: 1, transitTo: 2 }]);
    expect(request()).toMatchObject({
      method: "GET",
      key: null,
      path: "/api/carrier-shipping-options?carrier_code=pakajo&credential_id=cred-gls&country_iso3=AUT&weight_g=800&produktcode=2",
    });
  });
});

describe("carrier accounts", () => {
  it("loads the warehouse's list and reads it", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(200, { success: true, data: [{ id: "c1", carrier_code: "GLS", title: "GLS", isActive: true }] }));
    expect(await loadCarrierAccounts(server.api, "wh-1")).toEqual([{ id: "c1", carrierCode: "gls", title: "GLS", isActive: true }]);
    expect(server.sent[0].url).toBe(`${BASE_URL}/api/carrier-credentials?warehouse_id=wh-1`);
  });

  it("without a warehouse refuses before sending", async () => {
    const server = fakeServer();
    await expect(loadCarrierAccounts(server.api, " ")).rejects.toMatchObject({
      code: "WAREHOUSE_REQUIRED",
      message: "Lager-ID für Carrier-Zugangsdaten fehlt.",
    });
    expect(server.sent).toEqual([]);
  });
});
