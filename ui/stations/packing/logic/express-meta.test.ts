import { describe, expect, test } from "vitest";
import { isExpressText, orderExpressSignal, orderIsExpress } from "./express-meta.js";
import type { OrderRecord } from "./order-record.js";
import { isExpressShipping, primaryShippingMethod } from "./shipping.js";

describe("isExpressText", () => {
  test.each([
    ["Expressversand", true],
    ["DHL EXPRESS", true],
    ["Kein Expressversand", false],
    ["keine express-Zustellung", false],
    ["Versand ohne Express", false],
    ["not express", false],
    ["Kein Aufpreis. Express", true],
    ["nicht heute; Express morgen", true],
    ["Keinexpress", true],
    ["Standardversand", false],
    ["", false],
  ])("%j → %s", (text, expected) => {
    expect(isExpressText(text)).toBe(expected);
  });

  test("only texts count", () => {
    expect(isExpressText(["express"])).toBe(false);
  });
});

describe("primaryShippingMethod and the keyword test", () => {
  test("takes the first shipping line with its carrier", () => {
    expect(primaryShippingMethod([{ title: " DHL Paket ", carrier_identifier: " dhl " }, { title: "Express" }])).toEqual({
      title: "DHL Paket",
      carrier: "dhl",
      isExpress: false,
    });
    expect(primaryShippingMethod('[{"title":"UPS Express Saver"}]')).toEqual({ title: "UPS Express Saver", carrier: null, isExpress: true });
  });

  test.each([[[]], [[{ title: " " }, { title: "Express" }]], [["DHL"]], [undefined], ["kaputt"]])("has no method for %j", (lines) => {
    expect(primaryShippingMethod(lines)).toBeNull();
  });

  test.each([
    ["Next-Day Delivery", true],
    ["Priority Mail", true],
    ["Eilsendung", true],
    ["Standard (Teillieferung)", true],
    ["Schnellversand", true],
    ["DHL Paket", false],
    ["Kein Expressversand", true],
  ])("keyword test %j → %s", (title, expected) => {
    expect(isExpressShipping(title)).toBe(expected);
  });
});

const order = (fields: Partial<OrderRecord>): OrderRecord => ({ id: "o-1", ...fields });

describe("orderIsExpress", () => {
  test.each<[string, Partial<OrderRecord>, boolean]>([
    ["nothing says express", { shipping_lines: [{ title: "DHL Paket" }] }, false],
    ["the server's canonical flag", { fulfillment: { is_express: "true" } }, true],
    ["the canonical flag as JSON text", { fulfillment: '{"is_express":1}' }, true],
    ["the canonical flag off", { fulfillment: { is_express: false } }, false],
    ["Amazon Prime", { integration_meta: { woocommerce: { _wpla_amazon_prime_order: "1", _wpla_amazon_order_id: "302" } } }, true],
    ["a meta flag is_express", { integration_meta: { otto: { is_express: true } } }, true],
    ["a shipping type code", { integration_meta: { kaufland: { shipping_type_code: " exp " } } }, true],
    ["a standard shipping type code", { integration_meta: { shipping_type_standard_code: "EXPRESS" } }, true],
    ["an express shipping type label", { integration_meta: { otto: { shipping_type_label: "Expressversand" } } }, true],
    ["a negated shipping type label", { integration_meta: { otto: { shipping_type_label: "Kein Expressversand" } } }, false],
    ["a nested meta block as JSON text", { integration_meta: { otto: '{"is_express":"1"}' } }, true],
    ["any shipping line with an express text", { shipping_lines: [{ title: "Standard" }, { method_title: "Express" }] }, true],
    ["a shipping code that names express", { shipping_lines: [{ title: "Versand", code: "dhl_express" }] }, true],
  ])("%s", (_, fields, expected) => {
    expect(orderIsExpress(order(fields))).toBe(expected);
  });
});

describe("orderExpressSignal", () => {
  test("the primary method's keyword test alone makes it express", () => {
    const record = order({ shipping_lines: [{ title: "Standard (Teillieferung)" }] });
    expect(orderIsExpress(record)).toBe(false);
    expect(orderExpressSignal(record)).toBe(true);
  });

  test("the order's own express signals alone make it express", () => {
    expect(orderExpressSignal(order({ shipping_lines: [{ title: "DHL Paket" }], fulfillment: { is_express: true } }))).toBe(true);
    expect(orderExpressSignal(order({ shipping_lines: [{ title: "DHL Paket" }] }))).toBe(false);
  });
});
