import { describe, expect, test } from "vitest";
import { hasOpenLineItem, isLabelPendingFulfillment, parsePackageInfo, shippedQtyByLine } from "./shipped-quantity.js";

const shipped = (products: unknown[], extra: Record<string, unknown> = {}) => ({
  package_info: { products },
  tracking_number: "00340434161234567890",
  ...extra,
});

describe("shippedQtyByLine", () => {
  test("joins package entries by SKU, case-insensitively", () => {
    const lines = [
      { id: "1", sku: "a-1", quantity: 2 },
      { id: "2", sku: "B-2", quantity: 1 },
    ];
    expect(shippedQtyByLine(lines, [shipped([{ sku: "A-1", quantity: 2 }])])).toEqual([2, 0]);
  });

  test("adds up several shipments and reads package_info given as JSON text", () => {
    const lines = [{ sku: "A-1", quantity: 3 }];
    const second = { package_info: JSON.stringify({ products: [{ sku: "A-1", qty: "1" }] }), label_data: "x" };
    expect(shippedQtyByLine(lines, [shipped([{ sku: "A-1", quantity: 1 }]), second])).toEqual([2]);
  });

  test("counts legacy fulfilment lines after the package entries", () => {
    const lines = [
      { id: "9", sku: "A-1", quantity: 2 },
      { id: "10", sku: "B-2", quantity: 1 },
    ];
    const fulfillment = { package_info: { products: [{ sku: "A-1", quantity: 1 }] }, line_items: [{ id: "10", quantity: 1 }] };
    expect(shippedQtyByLine(lines, [fulfillment])).toEqual([1, 1]);
  });

  test("spreads a shipped quantity over lines of the same article instead of piling it on the first", () => {
    const lines = [
      { id: "501", sku: "a-1", quantity: 1 },
      { id: "502", sku: "a-1", quantity: 1 },
    ];
    expect(shippedQtyByLine(lines, [shipped([{ sku: "A-1", quantity: 2 }])])).toEqual([1, 1]);
  });

  test("fills lines of the same article one after the other, up to their net quantity", () => {
    const lines = [
      { sku: "A-1", quantity: 3, cancelled_quantity: 1 },
      { sku: "A-1", quantity: 2 },
      { sku: "A-1", quantity: 2 },
    ];
    expect(shippedQtyByLine(lines, [shipped([{ sku: "A-1", quantity: 3 }])])).toEqual([2, 1, 0]);
  });

  test("an entry naming a line by its id fills that line before others sharing only the SKU", () => {
    const lines = [
      { id: "501", sku: "A-1", quantity: 2 },
      { id: "502", sku: "A-1", quantity: 1 },
    ];
    expect(shippedQtyByLine(lines, [{ line_items: [{ id: "502", sku: "A-1", quantity: 1 }] }])).toEqual([0, 1]);
  });

  test("caps at the ordered quantity; the surplus over all matching lines stays on the first", () => {
    const lines = [
      { sku: "A-1", quantity: 1 },
      { sku: "A-1", quantity: 1 },
    ];
    expect(shippedQtyByLine(lines, [shipped([{ sku: "A-1", quantity: 5 }])])).toEqual([1, 1]);
    expect(shippedQtyByLine([{ sku: "A-1", quantity: 2 }], [shipped([{ sku: "A-1", quantity: 5 }])])).toEqual([2]);
  });

  test("the cap does not subtract cancellations", () => {
    expect(shippedQtyByLine([{ sku: "A-1", quantity: 3, cancelled_quantity: 1 }], [shipped([{ sku: "A-1", quantity: 3 }])])).toEqual([3]);
  });

  test("a shipment generated without a stored label ships nothing yet", () => {
    const lines = [{ sku: "A-1", quantity: 1 }];
    const pending = { package_info: { products: [{ sku: "A-1", quantity: 1 }], label_required: true }, label_data: "  " };
    expect(shippedQtyByLine(lines, [pending])).toEqual([0]);
    expect(shippedQtyByLine(lines, [{ ...pending, label_data: "JVBERi0x" }])).toEqual([1]);
  });

  test.each([
    ["without keys", { quantity: 1 }],
    ["matching no line", { sku: "Z-9", quantity: 1 }],
    ["with a quantity that is not a number", { sku: "A-1", quantity: "eins" }],
    ["with a negative quantity", { sku: "A-1", quantity: -1 }],
  ])("ignores an entry %s", (_, entry) => {
    expect(shippedQtyByLine([{ sku: "A-1", quantity: 1 }], [shipped([entry])])).toEqual([0]);
  });

  test.each([
    [
      "a surplus never spills to another article sharing only the title",
      [
        { sku: "A-1", quantity: 1, title: "Default Title" },
        { sku: "B-2", quantity: 1, title: "Default Title" },
      ],
      [shipped([{ sku: "A-1", quantity: 1, title: "Default Title" }]), shipped([{ sku: "A-1", quantity: 1, title: "Default Title" }])],
      [1, 0],
    ],
    [
      "an entry whose SKU no line has does not join by title",
      [{ sku: "B-2", quantity: 1, title: "Default Title" }],
      [shipped([{ sku: "A-1", quantity: 1, title: "Default Title" }])],
      [0],
    ],
    [
      "a line id fills only its own line; the surplus does not reach lines sharing the SKU",
      [
        { id: "501", sku: "A-1", quantity: 1 },
        { id: "502", sku: "A-1", quantity: 1 },
      ],
      [{ line_items: [{ id: "501", sku: "A-1", quantity: 2 }] }],
      [1, 0],
    ],
    [
      "custom items without article keys still join by title",
      [
        { title: "Gravur", quantity: 1 },
        { sku: "A-1", title: "Gravur", quantity: 1 },
      ],
      [shipped([{ title: "gravur", quantity: 1 }])],
      [1, 0],
    ],
  ])("%s", (_, lines, fulfillments, expected) => {
    expect(shippedQtyByLine(lines, fulfillments)).toEqual(expected);
  });

  test("keeps the result aligned with lines that are not objects", () => {
    expect(shippedQtyByLine([null, { sku: "A-1" }], [shipped([{ sku: "A-1", quantity: 1 }]), "garbage"])).toEqual([0, 1]);
  });
});

describe("hasOpenLineItem", () => {
  const line = (sku: string, quantity: number, more: Record<string, unknown> = {}) => ({ sku, quantity, ...more });

  test.each([
    ["nothing shipped", [line("A-1", 1)], [], "otto", true],
    ["everything shipped", [line("A-1", 2)], [shipped([{ sku: "A-1", quantity: 2 }])], "otto", false],
    ["one unit still open", [line("A-1", 2)], [shipped([{ sku: "A-1", quantity: 1 }])], "otto", true],
    [
      "two lines of the same article, both shipped",
      [line("A-1", 1, { id: "1" }), line("A-1", 1, { id: "2" })],
      [shipped([{ sku: "A-1", quantity: 2 }])],
      "shopify",
      false,
    ],
    ["only a Shopify tip", [{ title: "Tip", quantity: 1 }], [], "shopify", false],
    ["a fully cancelled line", [line("A-1", 3, { cancelled_quantity: 3 })], [], "otto", false],
    ["only lines that never ship", [line("A-1", 1, { requires_shipping: false })], [], "otto", false],
    ["shipment waiting for its label", [line("A-1", 1)], [{ package_info: { products: [{ sku: "A-1", quantity: 1 }], label_required: true } }], "otto", true],
    ["lines as JSON text", JSON.stringify([line("A-1", 1)]), "[]", "otto", true],
    [
      "a replacement shipment of one article does not ship another with the same title",
      [line("A-1", 1, { title: "Default Title" }), line("B-2", 1, { title: "Default Title" })],
      [shipped([{ sku: "A-1", quantity: 1, title: "Default Title" }]), shipped([{ sku: "A-1", quantity: 1, title: "Default Title" }])],
      "shopify",
      true,
    ],
    ["a line with quantity 0 beside a shipped one", [line("A-1", 1), line("B-2", 0)], [shipped([{ sku: "A-1", quantity: 1 }])], "otto", false],
    [
      "a line with an unreadable quantity beside a shipped one",
      [line("A-1", 1), { sku: "B-2", quantity: "?" }],
      [shipped([{ sku: "A-1", quantity: 1 }])],
      "otto",
      false,
    ],
  ])("%s", (_, lines, fulfillments, shopType, expected) => {
    expect(hasOpenLineItem(lines, fulfillments, shopType)).toBe(expected);
  });

  test.each([[undefined], ["not json"], ['{"sku":"A-1"}'], [42]])("counts unreadable lines %j as open", (lines) => {
    expect(hasOpenLineItem(lines, [], "otto")).toBe(true);
  });

  test("an empty list has no open line", () => {
    expect(hasOpenLineItem([], [], "otto")).toBe(false);
  });
});

describe("package info", () => {
  test("parses objects and JSON text, nothing else", () => {
    expect(parsePackageInfo({ label_required: true })).toEqual({ label_required: true });
    expect(parsePackageInfo('{"label_required":false}')).toEqual({ label_required: false });
    expect(parsePackageInfo("[]")).toBeNull();
  });

  test.each([
    [{ package_info: { label_required: true }, label_data: "" }, true],
    [{ package_info: '{"label_required":true}' }, true],
    [{ package_info: { label_required: true }, label_data: "JVBERi0x" }, false],
    [{ package_info: { label_required: "true" }, label_data: "" }, false],
    [{ label_data: "" }, false],
  ])("label pending for %j: %s", (fulfillment, expected) => {
    expect(isLabelPendingFulfillment(fulfillment)).toBe(expected);
  });
});
