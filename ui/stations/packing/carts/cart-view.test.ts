import { afterEach, expect, test } from "vitest";
import type { OrderRecord } from "../logic/order-record.js";
import { cartJob, endCartContext, startCartJob } from "./cart-job.js";
import { resolveFachOrders } from "./cart-view.js";
import { handoff, placement, plan } from "./logic/carts.fixture.js";

afterEach(endCartContext);

function startCart() {
  const { cart, task, plan: perOrder } = handoff("c1", { plan: plan("per_order", [["v1", [placement("A1", "o1"), placement("A2", "o2")]]], "c1") });
  return startCartJob(cart, { task, plan: perOrder });
}

test("the cart's orders arrive in one batch and fill the entries", async () => {
  const job = startCart();
  const asked: string[][] = [];
  const resolved = await resolveFachOrders(job, {
    loadOrders: async (ids) => {
      asked.push([...ids]);
      return new Map<string, OrderRecord | null>([
        ["o1", { id: "o1", order_number: "WC-1" }],
        ["o2", { id: "o2", order_number: "WC-2", fulfillment_status: "SHIPPED" }],
      ]);
    },
  });
  expect(resolved).toBe(true);
  expect(asked).toEqual([["o1", "o2"]]);
  expect(cartJob()?.entries.map((entry) => [entry.order_number, entry.packed])).toEqual([
    ["WC-1", false],
    ["WC-2", true],
  ]);
});

test("a failed batch leaves the short ids; an answer for a cart opened again meanwhile is dropped", async () => {
  const failing = startCart();
  expect(await resolveFachOrders(failing, { loadOrders: () => Promise.reject(new Error("offline")) })).toBe(false);
  expect(failing.entries.every((entry) => entry.order_number === null)).toBe(true);

  const first = startCart();
  let answer: (orders: Map<string, OrderRecord | null>) => void = () => {};
  const late = resolveFachOrders(first, { loadOrders: () => new Promise((resolve) => (answer = resolve)) });
  const second = startCart();
  answer(new Map([["o1", { id: "o1", order_number: "WC-1", fulfillment_status: "SHIPPED" }]]));
  expect(await late).toBe(false);
  expect(cartJob()).toBe(second);
  expect(second.entries.some((entry) => entry.packed || entry.order_number !== null)).toBe(false);
});
