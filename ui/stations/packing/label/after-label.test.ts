import { describe, expect, test } from "vitest";
import { createLifetime } from "../../../core/kit/lifetime.js";
import type { LabelResult, Shipment } from "../carriers/logic/carrier-types.js";
import type { DispatchOptions } from "../label-output/index.js";
import type { OrderRecord } from "../logic/order-record.js";
import { buildLines } from "../logic/pack-lines.js";
import { afterLabel, type AfterLabelEnv } from "./after-label.js";
import { freezeOrigin } from "./logic/label-origin.js";

const ORDER = {
  id: "o-a",
  order_number: "#2001",
  status: "PENDING",
  shop: { type: "otto" },
  shipping_address: { country_code: "DE" },
  line_items: [{ id: "li-1", sku: "A", quantity: 1, variant_id: "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d01" }],
  shipping_lines: [{ title: "Express" }],
} as unknown as OrderRecord;
const LABEL = {
  trackingNumber: "GL7",
  labelBase64: "JVBERi0=",
  format: "pdf",
  labelMime: "application/pdf",
  zpl: null,
  returnLabelBase64: null,
  returnTracking: null,
  carrier: "gls",
  raw: {},
} as LabelResult;

function setup(active: boolean, automatic: boolean) {
  const seen: string[] = [];
  const printed: DispatchOptions[] = [];
  const env: AfterLabelEnv = {
    viewLife: createLifetime(),
    isActive: () => active,
    notify: (notice) => seen.push(`notify ${notice.text}`),
    readOrder: async () => ({ ...ORDER, shop_id: undefined }) as OrderRecord,
    replaceOrder: () => seen.push("replaceOrder"),
    showShipment: () => seen.push("showShipment"),
    shipmentOf: async (label) => label as Shipment,
    invalidateStock: (ids) => seen.push(`invalidate ${ids.join()}`),
    markOrderShipped: (id) => seen.push(`shipped ${id}`),
    recordPackReason: () => seen.push("packReason"),
    appendPackReason: async () => seen.push("appendPackReason"),
    persistLabel: async (id) => void seen.push(`persist ${id}`),
    rememberLastLabel: (entry) => seen.push(`last ${entry.number}`),
    status: {
      record: async (order, patch) => (seen.push(`status ${JSON.stringify(patch)}`), { ...order, fulfillment_status: patch.fulfillment_status }),
      retryPending: async () => {},
    },
    recordOverride: async () => seen.push("override"),
    learn: (input) => seen.push(`learn ${input.carrier}`),
    print: async (options) => (printed.push(options), true),
    expressReminder: async () => void seen.push("express"),
    customsGate: async (order) => void seen.push(`customs ${order.id}`),
    openNext: async () => void seen.push("next"),
    now: () => 0,
    log: () => {},
  };
  const origin = freezeOrigin({
    order: ORDER,
    lines: buildLines(ORDER),
    readOnly: false,
    warehouseId: "wh",
    weightG: 300,
    automatic,
    profileAutoPrint: false,
    zplLabels: false,
    credential: { id: "c", carrierCode: "gls", title: "" },
    service: null,
    extraServices: [],
    produktcode: null,
    dimsMm: null,
    carton: null,
    flatBagDims: false,
    cameFromSoftFormat: false,
    parcelReason: null,
  });
  const override = { points: [{ id: "weight-deviation", label: "Gewicht" }], choice: { reason: "Sonstiges", note: "" } } as const;
  return { run: () => afterLabel(origin, LABEL, { wholeOrder: false, override: { ...override, points: [...override.points] } }, env), seen, printed };
}

describe("after the label", () => {
  test("another order opened meanwhile: the origin's shipment is still recorded, stored, reported, printed and through its customs gate, but nothing shows on screen", async () => {
    const { run, seen, printed } = setup(false, true);
    await run();
    expect(seen).toEqual([
      "shipped o-a",
      "persist o-a",
      "last #2001",
      "invalidate 3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d01",
      'status {"fulfillment_status":"SHIPPED","status":"COMPLETED"}',
      "override",
      "learn gls",
      "customs o-a",
    ]);
    expect(printed).toHaveLength(1);
    expect(printed[0].isActive?.()).toBe(false);
  });

  test("on screen, automatic: the packer is told (Otto without return label too), the express reminder holds the next order until confirmed", async () => {
    const { run, seen } = setup(true, true);
    await run();
    expect(seen.filter((entry) => !entry.startsWith("notify"))).toEqual([
      "showShipment",
      "shipped o-a",
      "persist o-a",
      "last #2001",
      "replaceOrder",
      "invalidate 3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d01",
      'status {"fulfillment_status":"SHIPPED","status":"COMPLETED"}',
      "replaceOrder",
      "override",
      "learn gls",
      "customs o-a",
      "express",
      "next",
    ]);
    expect(seen.filter((entry) => entry.startsWith("notify"))).toEqual([
      "notify Label erstellt — Tracking GL7.",
      "notify Otto: KEIN Retourenlabel im Response — in Quarlon prüfen (shop_type=„otto“? Retouren-Konfiguration?).",
    ]);
  });

  test("a manual run without auto-print prints nothing, says so, and stays on the order", async () => {
    const { run, seen, printed } = setup(true, false);
    await run();
    expect(printed).toEqual([]);
    expect(seen).toContain("notify Label erstellt — Auto-Print ist aus, es wurde nicht gedruckt. Mit „⎙ Erneut drucken“ drucken.");
    expect(seen).not.toContain("next");
  });
});
