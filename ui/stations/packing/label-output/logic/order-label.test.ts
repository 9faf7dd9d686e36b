import { describe, expect, it } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { chooseExistingOrderLabel, hasPrintableOrderLabel, latestLabelFulfillment, orderLabelRecord } from "./order-label.js";

const PDF = "JVBERi0xLjQKJcOkw7zDtsOf";
const PNG = "iVBORw0KGgoAAAANSUhEUgAA";
const JPEG = "/9j/4AAQSkZJRgABAQ";

const order = (...fulfillments: unknown[]) => ({ id: "o-1", fulfillments }) as unknown as OrderRecord;

describe("the newest labelled shipment of an order", () => {
  it.each([
    [
      "of two labels from different days, the newer (whatever the list order)",
      [
        { id: "new", label_data: PDF, created_at: "2027-03-02T08:00:00Z" },
        { id: "old", label_data: PDF, created_at: "2027-03-01T18:00:00Z" },
      ],
      "new",
    ],
    [
      "one without created_at counts as oldest",
      [
        { id: "dated", label_data: PDF, created_at: "2027-03-01T08:00:00Z" },
        { id: "undated", label_data: PDF },
      ],
      "dated",
    ],
    [
      "a newer shipment without label data is passed over",
      [
        { id: "labelled", label_data: PDF, created_at: "2027-03-01T08:00:00Z" },
        { id: "blank", label_data: "  ", created_at: "2027-03-05T08:00:00Z" },
        { id: "none", created_at: "2027-03-06T08:00:00Z" },
      ],
      "labelled",
    ],
    [
      "of equally old ones, the later in the list",
      [
        { id: "first", label_data: PDF },
        { id: "second", label_data: PDF },
      ],
      "second",
    ],
    ["no labelled shipment", [{ id: "x", tracking_number: "T" }], null],
  ])("%s", (_case, fulfillments, expected) => {
    expect(latestLabelFulfillment(order(...fulfillments))?.id ?? null).toBe(expected);
  });

  it("reads an order without shipments, or none at all, as no label", () => {
    expect(latestLabelFulfillment({ id: "o" } as OrderRecord)).toBeNull();
    expect(orderLabelRecord(null)).toBeNull();
  });
});

describe("the label record of an order", () => {
  it.each([
    [
      "zpl2 in any case: the data is ZPL",
      { label_data: "XlhBXlha", label_format: "ZPL2", tracking_number: "T1" },
      { trackingNumber: "T1", zpl: "XlhBXlha", labelBase64: null, labelMime: "application/x-zpl", format: "zpl" },
    ],
    [
      "a PDF",
      { label_data: PDF, label_format: "pdf", trackingNumber: "T2" },
      { trackingNumber: "T2", labelBase64: PDF, zpl: null, labelMime: "application/pdf", format: "pdf" },
    ],
    [
      "a PNG keeps its stored format",
      { label_data: PNG, label_format: "png" },
      { trackingNumber: null, labelBase64: PNG, labelMime: "image/png", format: "png" },
    ],
    ["a JPEG without format", { label_data: JPEG }, { labelMime: "image/jpeg", format: "pdf" }],
    ["unknown data is taken as PDF", { label_data: "QUJD", label_format: "weird" }, { labelMime: "application/pdf", format: "pdf" }],
  ])("%s", (_case, fulfillment, expected) => {
    expect(orderLabelRecord(order(fulfillment))).toMatchObject({ returnLabelBase64: null, returnTracking: null, ...expected });
  });

  it("takes the tracking number of the same (newest) shipment", () => {
    const record = orderLabelRecord(
      order(
        { label_data: PDF, tracking_number: "OLD", created_at: "2027-03-01T08:00:00Z" },
        { label_data: PDF, tracking_number: "NEW", created_at: "2027-03-03T08:00:00Z" },
      ),
    );
    expect(record?.trackingNumber).toBe("NEW");
  });
});

describe("choosing among kept labels", () => {
  const session = { trackingNumber: "S", labelBase64: null, zpl: null };
  const stored = { trackingNumber: "L", labelBase64: null, zpl: "WlBM" };
  const fromOrder = { trackingNumber: "O", labelBase64: PDF, zpl: null };

  it.each([
    ["the first printable one in priority order", [session, stored, fromOrder], stored],
    ["a printable one behind missing sources", [null, undefined, fromOrder], fromOrder],
    ["without a printable one, the first present (tracking only)", [null, session], session],
    ["nothing", [null, null, null], null],
  ])("%s", (_case, records, expected) => {
    expect(chooseExistingOrderLabel(records)).toBe(expected);
  });

  it.each([
    [{ labelBase64: PDF }, true],
    [{ zpl: "WlBM" }, true],
    [{ labelBase64: " ", zpl: "" }, false],
    [null, false],
  ])("printable %#", (record, expected) => {
    expect(hasPrintableOrderLabel(record)).toBe(expected);
  });
});
