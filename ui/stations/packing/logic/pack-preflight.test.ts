import { expect, test } from "vitest";
import { preflightPack } from "./pack-preflight.js";
import type { OrderRecord } from "./order-record.js";

const base: OrderRecord = { id: "0a1b2c3d-4e5f", order_number: "#1001", status: "PENDING" };
const shipped = { tracking_number: "JJD1", package_info: { products: [{ sku: "A", quantity: 1 }] } };

test.each([
  ["open order", base, {}, { kind: "open" }],
  ["held order, also when shipped", { ...base, fulfillment_status: "SHIPPED" }, { held: true }, { kind: "held" }],
  [
    "shipped",
    { ...base, fulfillment_status: "SHIPPED" },
    {},
    { kind: "refuse", shipped: true, title: "Versendet", toast: "Auftrag #1001 bereits versendet — nicht geöffnet." },
  ],
  [
    "cancelled, number from the id",
    { ...base, order_number: null, status: "CANCELLED" },
    {},
    { kind: "refuse", shipped: false, title: "Versendet", toast: "Auftrag 0a1b2c3d bereits abgeschlossen — nicht geöffnet." },
  ],
  ["refunded", { ...base, status: "REFUNDED" }, {}, { kind: "refuse", shipped: false }],
])("%s", (_name, order, options, expected) => {
  expect(preflightPack(order as OrderRecord, options)).toMatchObject(expected);
});

test("a partly shipped order asks, naming the tracking number when there is one", () => {
  const partial = { ...base, fulfillment_status: "PARTIALLY_SHIPPED", fulfillments: [shipped] } as OrderRecord;
  expect(preflightPack(partial)).toEqual({
    kind: "confirm-partial",
    title: "Auftrag bereits teilversendet",
    text: "Auftrag #1001 ist bereits teilversendet (Tracking JJD1). Ein weiteres Label erstellt eine ZUSÄTZLICHE Sendung (Restmenge / zweites Lager) — nicht dieselbe Ware erneut. Trotzdem öffnen?",
  });
  const untracked = preflightPack({ ...base, fulfillment_status: "PARTIALLY_SHIPPED" } as OrderRecord);
  expect(untracked.kind === "confirm-partial" && untracked.text).toContain("teilversendet. Ein weiteres");
});
