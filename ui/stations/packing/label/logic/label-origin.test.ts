import { describe, expect, test } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { packLine } from "../../logic/pack-lines.fixture.js";
import { bagSentence, buildPackContext, freezeOrigin, originActive, parcelReasonOf, type OriginInput } from "./label-origin.js";
import { LABEL_TEXTS } from "./label-texts.js";

const BAG = { lengthMm: 400, widthMm: 300, heightMm: 10 };
const ORDER = {
  id: "o-5",
  order_number: "#1005",
  shop: { type: "otto" },
  shipping_address: { country_code: "DE" },
  line_items: [
    { id: "li-1", sku: "A", quantity: 3 },
    { id: "li-2", sku: "B", quantity: 1 },
  ],
} as unknown as OrderRecord;
const LINES = [
  packLine({ id: "set", sku: "SET" }, { isSetParent: true, selected: false }),
  packLine({ id: "li-1", sku: "A", quantity: 3 }, { ordered: 3, open: 3, want: 2, packed: 2 }),
  packLine({ id: "li-2", sku: "B", quantity: 1 }, { selected: false }),
];

function input(change: Partial<OriginInput> = {}): OriginInput {
  return {
    order: ORDER,
    lines: LINES,
    readOnly: false,
    warehouseId: "wh-1",
    weightG: 640,
    automatic: false,
    profileAutoPrint: false,
    zplLabels: true,
    credential: { id: "c-dhl", carrierCode: " DHL ", title: "DHL" },
    service: "V62KP",
    extraServices: ["GoGreen"],
    produktcode: "3",
    dimsMm: BAG,
    carton: null,
    flatBagDims: true,
    cameFromSoftFormat: false,
    parcelReason: null,
    ...change,
  };
}

describe("the frozen origin", () => {
  test("is a copy: later changes of the view's order do not reach it", () => {
    const order = structuredClone(ORDER);
    const origin = freezeOrigin(input({ order }));
    order.shipping_address = { country_code: "AT" };
    expect(origin.order.shipping_address).toEqual({ country_code: "DE" });
    expect(origin).toMatchObject({ orderId: "o-5", carrierCode: "dhl", autoPrint: false });
    expect(freezeOrigin(input({ automatic: true })).autoPrint).toBe(true);
  });

  const origin = freezeOrigin(input());
  const here = { shown: true, readOnly: false, orderId: "o-5", lines: LINES };
  test.each([
    ["the same order on screen", here, true],
    ["the view closed", { ...here, shown: false }, false],
    ["another order opened", { ...here, orderId: "o-6" }, false],
    ["the same order opened again (new lines)", { ...here, lines: [...LINES] }, false],
    ["the read-only view of the order", { ...here, readOnly: true }, false],
  ])("is active: %s", (_name, now, expected) => {
    expect(originActive(origin, now)).toBe(expected);
  });
});

describe("buildPackContext", () => {
  test("DHL: the selected lines with the quantity this label ships, ZPL, Otto's return label, flat bag dimensions capped", () => {
    expect(buildPackContext(freezeOrigin(input()))).toEqual({
      orderId: "o-5",
      order: ORDER,
      credential: { id: "c-dhl", carrierCode: " DHL ", title: "DHL" },
      weightG: 640,
      dimensions: { lengthMm: 353, widthMm: 250, heightMm: 10 },
      service: "V62KP",
      extraServices: ["GoGreen"],
      produktcode: null,
      warehouseId: "wh-1",
      shopType: "otto",
      lineItems: [{ id: "li-1", sku: "A", quantity: 2 }],
      labelFormat: "zpl2",
      includeReturnLabel: true,
    });
  });

  test.each([
    ["a rigid carton passes unchanged", { flatBagDims: false }, { dimensions: BAG }],
    ["a parcel product keeps the bag's size", { service: "V01PAK" }, { dimensions: BAG }],
    [
      "another carrier: no ZPL, no return label, its dimensions as they are",
      { credential: { id: "c", carrierCode: "gls", title: "" } },
      { dimensions: BAG, labelFormat: null, includeReturnLabel: false },
    ],
    ["Pakajo keeps its category", { credential: { id: "c", carrierCode: "pakajo", title: "" } }, { produktcode: "3" }],
    ["no ZPL printer", { zplLabels: false }, { labelFormat: null }],
  ])("%s", (_name, change, expected) => {
    expect(buildPackContext(freezeOrigin(input(change)))).toMatchObject(expected);
  });

  test("a weight of 0 is left out", () => {
    expect(buildPackContext(freezeOrigin(input({ weightG: 0 })))).not.toHaveProperty("weightG");
  });
});

describe("bag sentence and parcel reason", () => {
  test.each([
    ["DHL Kleinpaket with bag flat dimensions", {}, LABEL_TEXTS.bagSentence],
    ["measured dimensions", { flatBagDims: false }, ""],
    ["another DHL product", { service: "V01PAK" }, ""],
    ["another carrier", { credential: { id: "c", carrierCode: "gls", title: "" } }, ""],
  ])("bagSentence: %s", (_name, change, expected) => {
    expect(bagSentence(freezeOrigin(input(change)))).toBe(expected);
  });

  test.each([
    ["DHL parcel instead of a soft format, with a reason", { service: "V01PAK", cameFromSoftFormat: true, parcelReason: " zu dick " }, "zu dick"],
    ["still a soft format", { service: "V62WP", cameFromSoftFormat: true, parcelReason: "zu dick" }, null],
    ["not moved from a soft format", { service: "V01PAK", parcelReason: "zu dick" }, null],
    ["no reason", { service: "V01PAK", cameFromSoftFormat: true, parcelReason: "  " }, null],
  ])("parcelReasonOf: %s", (_name, change, expected) => {
    expect(parcelReasonOf(freezeOrigin(input(change)))).toBe(expected);
  });
});
