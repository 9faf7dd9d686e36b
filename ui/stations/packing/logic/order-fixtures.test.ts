// The demo orders in fixtures/orders.json (detail shape) through every signal, in the detail shape
// and in the list shape the order list endpoint derives from it.
import { readFileSync } from "node:fs";
import { describe, expect, test } from "vitest";
import { isAmazonFbaOrder, orderWooAmazonMeta } from "./amazon-meta.js";
import { orderExpressSignal } from "./express-meta.js";
import { lineSkuInfo } from "./line-codes.js";
import { isKauflandOrder, marketplaceLogo } from "./marketplace-logo.js";
import { isPackableLineItem, orderedQtyNet } from "./order-lines.js";
import { type OrderRecord, readList, toOrderRecord } from "./order-record.js";
import { isOrderRecordPackable, orderShopType } from "./order-shippable.js";
import { productDisplayTitle } from "./product-title.js";
import { orderSalesChannel } from "./sales-channel.js";
import { orderVersandBis } from "./ship-deadline.js";
import { fulfillmentTrackingNumber, isOrderShippedTodayForArchive, latestOrderShipmentAt, orderShipState } from "./ship-state.js";
import { shippedQtyByLine } from "./shipped-quantity.js";

const rows: unknown[] = JSON.parse(readFileSync(new URL("./fixtures/orders.json", import.meta.url), "utf8"));
const orders = rows.map((row) => toOrderRecord(row) as OrderRecord);
const byNumber = (number: string) => orders.find((order) => (order.order_number ?? order.shop_order_id) === number) as OrderRecord;

const LIST_TEXT_FIELDS = ["shipping_address", "billing_address", "line_items", "shipping_lines", "integration_meta", "note_attributes", "tags", "fulfillment"];

/** The list shape: nested fields as JSON text, no shipments, lines without product and variant. */
function toListShape(order: OrderRecord): OrderRecord {
  const row: Record<string, unknown> = { ...order };
  delete row.fulfillments;
  row.line_items = readList(order.line_items).map((line) => {
    const { product: _product, variant: _variant, ...plain } = line as Record<string, unknown>;
    return plain;
  });
  for (const field of LIST_TEXT_FIELDS) if (row[field] !== undefined && row[field] !== null) row[field] = JSON.stringify(row[field]);
  return row as OrderRecord;
}

interface Expected {
  packable: boolean;
  express: boolean;
  deadline: string | null;
  logo: string | null;
  fba: boolean;
}

// Signals that must not depend on the shape the order arrived in.
const SHAPE_INDEPENDENT: [string, Expected][] = [
  ["#1001", { packable: true, express: true, deadline: "2024-05-10T12:00:00.000Z", logo: "Shopify", fba: false }],
  ["#1002", { packable: true, express: true, deadline: null, logo: "Shop Apotheke", fba: false }],
  ["KL-4711-0815", { packable: true, express: false, deadline: "2024-05-11T16:00:00.000Z", logo: "Kaufland", fba: false }],
  ["WC-20455", { packable: true, express: false, deadline: null, logo: "Amazon", fba: true }],
  ["WC-20456", { packable: true, express: true, deadline: new Date(2024, 4, 10, 14).toISOString(), logo: "Amazon", fba: false }],
  ["#1006", { packable: false, express: false, deadline: null, logo: "Shopify", fba: false }],
];

describe.each([
  ["detail shape", (order: OrderRecord) => order],
  ["list shape", toListShape],
])("fixture orders in the %s", (_, shape) => {
  test.each(SHAPE_INDEPENDENT)("%s", (number, expected) => {
    const order = shape(byNumber(number));
    expect({
      packable: isOrderRecordPackable(order),
      express: orderExpressSignal(order),
      deadline: orderVersandBis(order)?.toISOString() ?? null,
      logo: marketplaceLogo(order)?.label ?? null,
      fba: isAmazonFbaOrder(order),
    }).toEqual(expected);
  });
});

function openPerLine(order: OrderRecord): number[] {
  const lines = readList(order.line_items).filter((line) => isPackableLineItem(line, orderShopType(order)));
  const shipped = shippedQtyByLine(lines, readList(order.fulfillments));
  return lines.map((line, index) => Math.max(0, orderedQtyNet(line) - shipped[index]));
}

describe("fixture orders in the detail shape", () => {
  test.each<[string, string, string | null, number[]]>([
    ["#1001", "open", null, [2, 0]],
    ["#1002", "partial", "00340434161234567890", [0, 0, 2]],
    ["KL-4711-0815", "open", null, [2]],
    ["#1006", "shipped", "1Z999AA10123456784", [0]],
  ])("%s: ship state %s, tracking %s, open per packable line %j", (number, state, tracking, open) => {
    const order = byNumber(number);
    expect(orderShipState(order)).toBe(state);
    expect(fulfillmentTrackingNumber(order)).toBe(tracking);
    expect(openPerLine(order)).toEqual(open);
  });

  test("titles come from master data where the line has it", () => {
    const titles = (number: string) => readList(byNumber(number).line_items).map((line) => productDisplayTitle(line));
    expect(titles("#1001")).toEqual(["Hundefutter Lamm 10 kg", "Tip", "Kauknochen 3er"]);
    expect(titles("KL-4711-0815")).toEqual(["Mikrofasertücher 10er"]);
  });

  test("the Kaufland order carries offer ids in its lines", () => {
    const order = byNumber("KL-4711-0815");
    expect(isKauflandOrder(order)).toBe(true);
    expect(lineSkuInfo(readList(order.line_items)[0], true)).toEqual({ sku: "MFT-10-BL", kauflandSku: "398812345" });
  });

  test("the Shop Apotheke order names its external number", () => {
    expect(orderSalesChannel(byNumber("#1002"))).toMatchObject({ key: "shopapotheke", externalNumber: "SA-778812", conflict: false });
  });

  test("the Amazon orders carry their Amazon facts", () => {
    expect(orderWooAmazonMeta(byNumber("WC-20455"))).toMatchObject({ fulfillmentLabel: "Amazon FBA", amazonOrderId: "302-1234567-7654321" });
    expect(orderWooAmazonMeta(byNumber("WC-20456"))).toMatchObject({
      fulfillmentLabel: "Amazon MFN",
      isPrime: true,
      latestDeliveryDate: new Date("2024-05-11T14:00:00Z"),
    });
  });

  test("the shipped order shows in the archive on the day it left", () => {
    const order = byNumber("#1006");
    const shippedAt = latestOrderShipmentAt(order) as Date;
    expect(shippedAt.toISOString()).toBe("2024-05-10T07:45:00.000Z");
    expect(isOrderShippedTodayForArchive(order, shippedAt.getTime() + 60_000)).toBe(true);
    expect(isOrderShippedTodayForArchive(order, shippedAt.getTime() + 2 * 86_400_000)).toBe(false);
  });
});
