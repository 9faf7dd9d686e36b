import { afterAll, beforeAll, describe, expect, test, vi } from "vitest";
import { isAmazonFbaOrder, orderWooAmazonMeta } from "./amazon-meta.js";
import type { OrderRecord } from "./order-record.js";

const withMeta = (integration_meta: unknown): OrderRecord => ({ id: "o-1", integration_meta: integration_meta as OrderRecord["integration_meta"] });

describe("isAmazonFbaOrder", () => {
  test.each([
    ["nested AFN", { woocommerce: { _wpla_amazon_fulfillment_channel: "AFN" } }, true],
    ["nested AFN in JSON text", JSON.stringify({ woocommerce: { _wpla_amazon_fulfillment_channel: "AFN" } }), true],
    ["nested afn in lower case", { woocommerce: { _wpla_amazon_fulfillment_channel: "afn" } }, false],
    ["nested AFN with blanks", { woocommerce: { _wpla_amazon_fulfillment_channel: " AFN" } }, false],
    ["top-level AFN", { _wpla_amazon_fulfillment_channel: "AFN" }, false],
    ["flattened AFN", { "woocommerce._wpla_amazon_fulfillment_channel": "AFN" }, false],
    ["nested block as JSON text", { woocommerce: '{"_wpla_amazon_fulfillment_channel":"AFN"}' }, false],
    ["MFN", { woocommerce: { _wpla_amazon_fulfillment_channel: "MFN" } }, false],
  ])("%s", (_, meta, expected) => {
    expect(isAmazonFbaOrder(withMeta(meta))).toBe(expected);
  });
});

describe("orderWooAmazonMeta", () => {
  beforeAll(() => vi.stubEnv("TZ", "Europe/Berlin"));
  afterAll(() => vi.unstubAllEnvs());

  test("an AFN channel only in a flattened key is an Amazon order, but not FBA", () => {
    const order = withMeta({ "woocommerce._wpla_amazon_fulfillment_channel": "AFN" });
    expect(orderWooAmazonMeta(order)).toMatchObject({ fulfillmentChannel: "AFN", fulfillmentLabel: "Amazon FBA" });
    expect(isAmazonFbaOrder(order)).toBe(false);
  });

  test("merges the three places, later ones winning, and reads every field", () => {
    const meta = orderWooAmazonMeta(
      withMeta({
        _wpla_amazon_account: "Top-Level",
        _wpla_amazon_order_id: "302-0000000-0000000",
        "woocommerce._wpla_amazon_account": "Flach",
        "woocommerce._wpla_amazon_prime_order": "true",
        woocommerce: {
          _wpla_amazon_account: "DE Hauptkonto",
          _wpla_amazon_fulfillment_channel: " mfn ",
          _wpla_amazon_business_order: 1,
          _wc_order_attribution_utm_source: "Amazon",
          _wc_order_attribution_utm_medium: "marketplace",
          _wc_order_attribution_source_type: "utm",
          _wpla_earliest_ship_date: "2024-05-09 14:00:00",
          _wpla_latest_ship_date: "2024-05-10 14:00:00",
          _wpla_earliest_delivery_date: "2024-05-11 14:00:00",
          _wpla_latest_delivery_date: "2024-05-13T14:00:00+0200",
        },
      }),
    );
    expect(meta).toEqual({
      fulfillmentChannel: "MFN",
      fulfillmentLabel: "Amazon MFN",
      isPrime: true,
      isBusiness: true,
      amazonOrderId: "302-0000000-0000000",
      account: "DE Hauptkonto",
      attributionSource: "Amazon",
      attributionMedium: "marketplace",
      attributionSourceType: "utm",
      // Ship dates are local time, delivery dates UTC.
      earliestShipDate: new Date("2024-05-09T12:00:00Z"),
      latestShipDate: new Date("2024-05-10T12:00:00Z"),
      earliestDeliveryDate: new Date("2024-05-11T14:00:00Z"),
      latestDeliveryDate: new Date("2024-05-13T12:00:00Z"),
    });
  });

  test.each([
    ["an attribution source amazon", { _wc_order_attribution_utm_source: " AMAZON " }, "Amazon"],
    ["any _wpla_amazon_ key", { woocommerce: { _wpla_amazon_order_id: "302-1" } }, "Amazon"],
    ["channel AFN", { woocommerce: { _wpla_amazon_fulfillment_channel: "AFN" } }, "Amazon FBA"],
  ])("recognises %s", (_, meta, label) => {
    expect(orderWooAmazonMeta(withMeta(meta))?.fulfillmentLabel).toBe(label);
  });

  test.each([
    ["no metadata", undefined],
    ["an empty object", {}],
    ["a Google attribution", { _wc_order_attribution_utm_source: "google" }],
    ["other channel metadata only", { otto: { shipping_deadline: "2024-05-10" }, shipping_type_code: "EXP" }],
  ])("finds no Amazon order in %s", (_, meta) => {
    expect(orderWooAmazonMeta(withMeta(meta))).toBeNull();
  });
});
