import { afterAll, beforeAll, describe, expect, test, vi } from "vitest";
import type { Fulfillment, OrderRecord } from "./order-record.js";
import { fulfillmentTrackingNumber, isOrderShippedTodayForArchive, latestOrderShipmentAt, orderShipState } from "./ship-state.js";

const order = (fields: Partial<OrderRecord>): OrderRecord => ({ id: "6f1c2a0e-0000-4000-8000-000000000001", ...fields });
const labelled: Fulfillment = { tracking_number: "00340434161234567890", package_info: { label_required: true }, label_data: "JVBERi0x" };
const labelPending: Fulfillment = { tracking_number: "00340434169999999999", package_info: { label_required: true }, label_data: "" };
const withoutTracking: Fulfillment = { tracking_number: " ", tracking_numbers: [""] };

describe("orderShipState", () => {
  test.each<[string, unknown, string]>([
    ["not an object", null, "open"],
    ["nothing shipped", order({ fulfillment_status: "UNSHIPPED", fulfillments: [] }), "open"],
    ["shipped", order({ fulfillment_status: "SHIPPED" }), "shipped"],
    ["fulfilled, in lower case", order({ fulfillment_status: " fulfilled " }), "shipped"],
    ["returned", order({ fulfillment_status: "RETURNED" }), "shipped"],
    ["partly shipped by status", order({ fulfillment_status: "PARTIALLY_SHIPPED" }), "partial"],
    ["a shipment with a tracking number", order({ fulfillment_status: "UNSHIPPED", fulfillments: [labelled] }), "partial"],
    ["a tracking number only in the list", order({ fulfillments: [{ tracking_numbers: ["", "1Z999AA10123456784"] }] }), "partial"],
    ["a shipment without any tracking number", order({ fulfillments: [withoutTracking] }), "open"],
    ["fulfilments that are not a list", order({ fulfillments: '[{"tracking_number":"1Z"}]' as never }), "open"],
    ["only a shipment waiting for its label", order({ fulfillments: [labelPending] }), "open"],
    ["partly shipped by status, but only a label is waiting", order({ fulfillment_status: "PARTIALLY_SHIPPED", fulfillments: [labelPending] }), "open"],
  ])("%s", (_, record, expected) => {
    expect(orderShipState(record)).toBe(expected);
  });

  test("a shipped order stays shipped although an older shipment still waits for its label", () => {
    const record = order({ fulfillment_status: "SHIPPED", fulfillments: [labelPending, labelled] });
    expect(orderShipState(record)).toBe("shipped");
    expect(orderShipState({ ...record, fulfillment_status: "FULFILLED", fulfillments: [labelPending] })).toBe("shipped");
  });

  test("a real earlier shipment is not hidden by a later one that waits for its label", () => {
    expect(orderShipState(order({ fulfillment_status: "PARTIALLY_SHIPPED", fulfillments: [labelled, labelPending] }))).toBe("partial");
  });
});

describe("fulfillmentTrackingNumber", () => {
  test.each<[string, Fulfillment[] | undefined, string | null]>([
    ["the first single number wins over lists", [{ tracking_numbers: ["LIST-1"] }, { tracking_number: " SINGLE-2 " }], "SINGLE-2"],
    ["else the first non-blank list entry", [{ tracking_numbers: ["", " "] }, { tracking_numbers: ["LIST-2", "LIST-3"] }], "LIST-2"],
    ["none", [withoutTracking], null],
    ["no fulfilments", undefined, null],
  ])("%s", (_, fulfillments, expected) => {
    expect(fulfillmentTrackingNumber(order({ fulfillments }))).toBe(expected);
  });
});

describe("latestOrderShipmentAt", () => {
  test("takes the latest of the order's time and every outbound shipment", () => {
    const record = order({
      shipped_at: "2024-05-09T10:00:00Z",
      updated_at: "2024-05-12T10:00:00Z",
      fulfillments: [
        { shipped_at: "2024-05-09T12:00:00Z", created_at: "2024-05-11T00:00:00Z" },
        { fulfilledAt: "2024-05-10T08:00:00Z" },
        { service: "RETURN", shipped_at: "2024-05-11T09:00:00Z" },
        { createdAt: "kein Datum" },
      ],
    });
    expect(latestOrderShipmentAt(record)?.toISOString()).toBe("2024-05-10T08:00:00.000Z");
  });

  test("reads fulfilments given as JSON text and falls back to shippedAt", () => {
    const record = order({ shippedAt: "2024-05-01T00:00:00Z", fulfillments: '[{"created_at":"2024-05-02T00:00:00Z"}]' as never });
    expect(latestOrderShipmentAt(record)?.toISOString()).toBe("2024-05-02T00:00:00.000Z");
  });

  test("updated_at alone is no shipment", () => {
    expect(latestOrderShipmentAt(order({ updated_at: "2024-05-12T10:00:00Z" }))).toBeNull();
  });
});

describe("isOrderShippedTodayForArchive", () => {
  beforeAll(() => vi.stubEnv("TZ", "Europe/Berlin"));
  afterAll(() => vi.unstubAllEnvs());

  // 00:30 local time in Berlin on 10 May 2024.
  const now = new Date("2024-05-09T22:30:00Z");

  test.each<[string, Partial<OrderRecord>, boolean]>([
    ["shipped yesterday 23:59 local time", { fulfillment_status: "SHIPPED", shipped_at: "2024-05-09T21:59:00Z" }, false],
    ["shipped today 00:01 local time", { fulfillment_status: "SHIPPED", shipped_at: "2024-05-09T22:01:00Z" }, true],
    ["partly shipped today", { fulfillmentStatus: "PARTIALLY_SHIPPED", fulfillments: [{ shipped_at: "2024-05-10 00:10:00" }] }, true],
    ["fulfilled today is not in the shipped archive", { fulfillment_status: "FULFILLED", shipped_at: "2024-05-09T22:01:00Z" }, false],
    ["shipped without any time", { fulfillment_status: "SHIPPED" }, false],
  ])("%s", (_, fields, expected) => {
    expect(isOrderShippedTodayForArchive(order(fields), now)).toBe(expected);
  });
});
