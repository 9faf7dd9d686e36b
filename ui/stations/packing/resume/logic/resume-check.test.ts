import { expect, test } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { closedOnResume, shipmentTokens } from "./resume-check.js";

const order = (fields: Partial<OrderRecord>): OrderRecord => ({ id: "o-1", order_number: "1001", status: "PENDING", ...fields }) as OrderRecord;
const earlier = { id: "f-1", tracking_number: "T-1" };
const pending = { id: "f-3", package_info: JSON.stringify({ label_required: true }) };

test.each([
  ["open", order({}), [], null],
  ["shipped", order({ fulfillment_status: "SHIPPED" }), [], "versendet"],
  ["fulfilled (Shopify)", order({ fulfillment_status: "fulfilled" }), [], "versendet"],
  ["returned", order({ fulfillment_status: "RETURNED" }), [], "abgeschlossen"],
  ["cancelled", order({ status: "CANCELLED" }), [], "abgeschlossen"],
  ["refunded", order({ status: "REFUNDED" }), [], "abgeschlossen"],
  ["a label booked while the answer was lost", order({ fulfillments: [{ id: "f-2", tracking_number: "T-2" }] }), [], "versendet"],
  ["a label without tracking number", order({ fulfillments: [{ label_data: "JVBERi0=" }] }), [], "versendet"],
  ["the partial shipment known when saved", order({ fulfillment_status: "PARTIALLY_SHIPPED", fulfillments: [earlier] }), ["f-1"], null],
  ["a second shipment beside the known one", order({ fulfillments: [earlier, { id: "f-2", tracking_number: "T-2" }] }), ["f-1"], "versendet"],
  ["a shipment still waiting for its label is none", order({ fulfillments: [pending] }), [], null],
] as const)("%s", (_name, input, known, expected) => {
  expect(closedOnResume(input, known)).toBe(expected);
});

test("the tokens saved with a job are the ones the check compares with", () => {
  const record = order({ fulfillments: [earlier, pending, { tracking_numbers: ["T-9"] }] });
  expect(shipmentTokens(record)).toEqual(["f-1", "T-9"]);
  expect(closedOnResume(record, shipmentTokens(record))).toBeNull();
});
