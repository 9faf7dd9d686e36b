import { describe, expect, test } from "vitest";
import { emergencyPreviewOf, emergencyReleaseConfirmationReady, releasedOrderCount } from "./emergency-check.js";

const READY = { canRelease: true, cartBarcode: "PU-004" };
const REASON = "Welle storniert";

describe("emergencyReleaseConfirmationReady", () => {
  test.each([
    ["all given, scan and reason trimmed", READY, "  PU-004 ", true, "  abc  ", true],
    ["a reason of 500 characters", READY, "PU-004", true, "x".repeat(500), true],
    ["a reason of 501 characters", READY, "PU-004", true, "x".repeat(501), false],
    ["a reason of two characters", READY, "PU-004", true, " ab ", false],
    ["a scan with a blank inside", READY, "PU -004", true, REASON, false],
    ["another cart's scan", READY, "PU-005", true, REASON, false],
    ["a scan in other case", READY, "pu-004", true, REASON, false],
    ["no empty tick", READY, "PU-004", false, REASON, false],
    ["the server refuses", { ...READY, canRelease: false }, "PU-004", true, REASON, false],
    ["the preview names no barcode", { ...READY, cartBarcode: null }, "", true, REASON, false],
  ])("%s → %s", (_, preview, scan, tick, reason, expected) => {
    expect(emergencyReleaseConfirmationReady(preview, scan, tick, reason)).toBe(expected);
  });

  test("no preview, no release", () => {
    expect(emergencyReleaseConfirmationReady(null, "PU-004", true, REASON)).toBe(false);
  });
});

describe("emergencyPreviewOf", () => {
  test("reads the preview with its fallbacks", () => {
    const preview = emergencyPreviewOf({
      success: true,
      data: {
        canRelease: false,
        cart: { barcode: "PU-004" },
        blockers: [{ code: "DIGITAL_CONTENTS", message: "Noch 3 Stk gebucht" }, { code: "WAVE_ACTIVE" }],
        pickedLines: [
          { sku: "MG-120", quantityPicked: 1 },
          { productTitle: "Magnesium", quantityPicked: 2 },
          { variantTitle: "Groß", quantityPicked: "3" },
          { variantId: "v-77", quantityPicked: 1 },
        ],
        affectedOrders: [
          { id: "0123456789", orderNumber: "#2102", fulfillmentStatus: "UNSHIPPED", closed: false },
          { id: "abcdefghij", fulfillmentStatus: "SHIPPED", closed: true },
        ],
        pickedQuantity: 7,
        digitalContentsQuantity: 3,
      },
    });
    expect(preview).toEqual({
      canRelease: false,
      cartBarcode: "PU-004",
      blockers: [
        { code: "DIGITAL_CONTENTS", message: "Noch 3 Stk gebucht" },
        { code: "WAVE_ACTIVE", message: "WAVE_ACTIVE" },
      ],
      pickedLines: [
        { label: "MG-120", quantity: 1 },
        { label: "Magnesium", quantity: 2 },
        { label: "Groß", quantity: 3 },
        { label: "v-77", quantity: 1 },
      ],
      affectedOrders: [
        { label: "#2102", fulfillmentStatus: "UNSHIPPED", closed: false },
        { label: "abcdefgh", fulfillmentStatus: "SHIPPED", closed: true },
      ],
      pickedQuantity: 7,
      digitalContentsQuantity: 3,
    });
  });

  test.each([[{ data: {} }], [{ data: null }], [null], [{ success: true }]])("%j carries no preview", (answer) => {
    expect(emergencyPreviewOf(answer)).toBeNull();
  });
});

test.each([
  [{ data: { affectedOrderCount: 3 } }, 3],
  [{ data: { affectedOrderCount: 0 } }, 0],
  [{ data: {} }, 2],
  [undefined, 2],
])("releasedOrderCount(%j) → %s", (answer, expected) => {
  expect(
    releasedOrderCount(answer, {
      affectedOrders: [
        { label: "a", fulfillmentStatus: "", closed: false },
        { label: "b", fulfillmentStatus: "", closed: true },
      ],
    }),
  ).toBe(expected);
});
