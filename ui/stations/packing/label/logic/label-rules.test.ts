import { describe, expect, test } from "vitest";
import type { LineItem, OrderRecord } from "../../logic/order-record.js";
import { buildLines, type PackLine } from "../../logic/pack-lines.js";
import { packLine } from "../../logic/pack-lines.fixture.js";
import { canCreateLabel } from "./label-gate.js";
import { labelPreflight } from "./label-preflight.js";
import { isSubsetShipment, subsetVerdict } from "./label-subset.js";
import { LABEL_TEXTS, partialText } from "./label-texts.js";
import { needsStatusPatch, shipmentStatusPatch } from "./ship-status.js";

const ADDRESS = { name: "Jana Kühn", address1: "Lindenstraße 12", zip: "20095", city: "Hamburg", country_code: "DE" };

function order(fields: Partial<OrderRecord> = {}): OrderRecord {
  return {
    id: "o-1",
    order_number: "#1001",
    status: "PENDING",
    financial_status: "PAID",
    fulfillment_status: "UNSHIPPED",
    shipping_address: ADDRESS,
    line_items: [
      { id: "li-1", sku: "KS-01", title: "Kerze", quantity: 2 },
      { id: "li-2", sku: "KS-02", title: "Tasse", quantity: 1 },
    ],
    fulfillments: [],
    ...fields,
  } as OrderRecord;
}

const FBA = { integration_meta: { woocommerce: { _wpla_amazon_fulfillment_channel: "AFN" } } } as Partial<OrderRecord>;

describe("canCreateLabel", () => {
  const ready = { order: order(), allPacked: true, online: true, weightG: 850, carrierReady: true };
  test.each([
    ["everything in place", {}, true],
    ["a line still open", { allPacked: false }, false],
    ["offline", { online: false }, false],
    ["no weight", { weightG: null }, false],
    ["a weight of 0", { weightG: 0 }, false],
    ["Pakajo without a tariff (the card is not ready)", { carrierReady: false }, false],
    ["an order Amazon ships itself", { order: order(FBA) }, false],
  ])("%s", (_name, change, expected) => {
    expect(canCreateLabel({ ...ready, ...change })).toBe(expected);
  });
});

describe("labelPreflight", () => {
  const frozen = order();
  const frozenLines = buildLines(frozen);
  const shippedFulfillment = { id: "f-1", tracking_number: "00340434", line_items: [{ id: "li-1", quantity: 2 }] };

  test.each<[string, OrderRecord | null, boolean, ReturnType<typeof labelPreflight>]>([
    ["an unchanged open order, manual", order(), false, { kind: "go" }],
    ["an unchanged open order, automatic", order(), true, { kind: "go" }],
    ["offline, manual: goes on as open", null, false, { kind: "go" }],
    ["offline, automatic: books nothing unchecked", null, true, { kind: "refuse", title: "Label", text: LABEL_TEXTS.noLongerPackable }],
    [
      "shipped behind the station's back",
      order({ status: "COMPLETED", fulfillment_status: "SHIPPED", fulfillments: [shippedFulfillment] }),
      false,
      { kind: "shipped", title: "Versendet", text: LABEL_TEXTS.alreadyShipped, trackingNumber: "00340434" },
    ],
    [
      "shipped, automatic: the same stop",
      order({ fulfillment_status: "FULFILLED" }),
      true,
      { kind: "shipped", title: "Versendet", text: LABEL_TEXTS.alreadyShipped, trackingNumber: null },
    ],
    ["cancelled behind the station's back", order({ status: "CANCELLED" }), false, { kind: "refuse", title: "Label", text: LABEL_TEXTS.cancelled }],
    ["refunded", order({ status: "refunded" }), true, { kind: "refuse", title: "Label", text: LABEL_TEXTS.refunded }],
    [
      "partly shipped, manual: the packer confirms",
      order({ fulfillment_status: "PARTIALLY_SHIPPED", fulfillments: [{ ...shippedFulfillment, line_items: [{ id: "li-1", quantity: 1 }] }] }),
      false,
      { kind: "confirm", title: LABEL_TEXTS.partialTitle, text: partialText("00340434") },
    ],
    ["held for payment, automatic", order({ financial_status: "PENDING" }), true, { kind: "refuse", title: "Label", text: LABEL_TEXTS.noLongerPackable }],
    [
      "automatic, a quantity changed",
      order({
        line_items: [
          { id: "li-1", sku: "KS-01", title: "Kerze", quantity: 3 },
          { id: "li-2", sku: "KS-02", title: "Tasse", quantity: 1 },
        ],
      }),
      true,
      { kind: "refuse", title: "Label", text: LABEL_TEXTS.changedMeanwhile },
    ],
    [
      "automatic, a line added",
      order({ line_items: [...(frozen.line_items as LineItem[]), { id: "li-3", sku: "KS-03", quantity: 1 }] }),
      true,
      { kind: "refuse", title: "Label", text: LABEL_TEXTS.changedMeanwhile },
    ],
    [
      "automatic, another article in a line",
      order({
        line_items: [
          { id: "li-9", sku: "KS-09", quantity: 2 },
          { id: "li-2", sku: "KS-02", quantity: 1 },
        ],
      }),
      true,
      { kind: "refuse", title: "Label", text: LABEL_TEXTS.changedMeanwhile },
    ],
    [
      "automatic, the address changed (sent as JSON text)",
      order({ shipping_address: JSON.stringify({ ...ADDRESS, address1: "Hafenweg 3" }) }),
      true,
      { kind: "refuse", title: "Label", text: LABEL_TEXTS.changedMeanwhile },
    ],
    ["automatic, the same address as JSON text", order({ shipping_address: JSON.stringify(ADDRESS) }), true, { kind: "go" }],
    ["manual, the address changed: the packer saw the order", order({ shipping_address: { ...ADDRESS, zip: "20097" } }), false, { kind: "go" }],
  ])("%s", (_name, fresh, automatic, expected) => {
    expect(labelPreflight(fresh, { order: frozen, lines: frozenLines }, automatic)).toEqual(expected);
  });
});

describe("subset", () => {
  const li = (id: string) => ({ id, sku: id });
  const whole = [packLine(li("a"), { want: 2, ordered: 2 }), packLine(li("b"))];
  const unselected = [packLine(li("a"), { want: 2, ordered: 2 }), packLine(li("b"), { selected: false })];
  const reduced = [packLine(li("a"), { want: 1, ordered: 2, open: 2 }), packLine(li("b"))];
  const withSetHeader = [packLine(li("set"), { isSetParent: true, selected: false }), packLine(li("b"))];

  test.each([
    ["every line whole", whole, false],
    ["a line left out", unselected, true],
    ["less than ordered", reduced, true],
    ["a set header is never a left-out line", withSetHeader, false],
  ])("isSubsetShipment: %s", (_name, lines, expected) => {
    expect(isSubsetShipment(lines)).toBe(expected);
  });

  test.each([
    ["whole order, GLS", whole, "gls", false, { kind: "go", wholeOrder: false }],
    ["subset, DHL itemises", unselected, " DHL ", true, { kind: "go", wholeOrder: false }],
    [
      "subset, GLS, manual",
      unselected,
      "gls",
      false,
      {
        kind: "confirm",
        title: "Teilmenge nicht möglich",
        text: "GLS labelt immer die GANZE Bestellung — die Positions-Auswahl wird ignoriert. Trotzdem fortfahren (ganze Order)?",
      },
    ],
    ["subset, Pakajo, automatic", reduced, "pakajo", true, { kind: "refuse", title: "Label", text: LABEL_TEXTS.subsetAutomatic }],
  ])("subsetVerdict: %s", (_name, lines, carrier, automatic, expected) => {
    expect(subsetVerdict(lines, carrier, automatic)).toEqual(expected);
  });
});

describe("shipment status", () => {
  const lines = (fields: Partial<PackLine>[]): PackLine[] => fields.map((f, i) => packLine({ id: `li-${i}` }, f));

  test.each([
    ["everything open ships", lines([{}, {}]), false, "PENDING", { fulfillment_status: "SHIPPED", status: "COMPLETED" }],
    ["a cancelled order keeps its state", lines([{}]), false, "CANCELLED", { fulfillment_status: "SHIPPED" }],
    ["a refunded order keeps its state", lines([{}]), false, "REFUNDED", { fulfillment_status: "SHIPPED" }],
    ["a line left out", lines([{}, { selected: false }]), false, "PENDING", { fulfillment_status: "PARTIALLY_SHIPPED" }],
    ["less than open", lines([{ want: 1, open: 2, ordered: 2 }]), false, "PENDING", { fulfillment_status: "PARTIALLY_SHIPPED" }],
    [
      "a line left out, but the carrier labelled the whole order",
      lines([{}, { selected: false }]),
      true,
      "PENDING",
      { fulfillment_status: "SHIPPED", status: "COMPLETED" },
    ],
    [
      "the rest of a partly shipped order",
      lines([{ ordered: 2, shipped: 1, open: 1, want: 1 }]),
      false,
      "PENDING",
      { fulfillment_status: "SHIPPED", status: "COMPLETED" },
    ],
  ])("%s", (_name, packLines, wholeOrder, status, expected) => {
    expect(shipmentStatusPatch(packLines, wholeOrder, status)).toEqual(expected);
  });

  test.each([
    ["gls", "1Z99", true],
    ["dhl", "00340434", false],
    ["jumingo", "  ", false],
    ["pakajo", null, false],
  ])("needsStatusPatch(%s, %s)", (carrier, tracking, expected) => {
    expect(needsStatusPatch(carrier, tracking)).toBe(expected);
  });
});
