import { describe, expect, test } from "vitest";
import { HANDOFF_TEXTS, planForCart, planHasVariant } from "./deposit-plan.js";
import { placement, plan } from "./carts.fixture.js";

const rawPlan = (fields: Record<string, unknown> = {}) => ({
  taskId: "t1",
  cartId: "c1",
  strategy: "per_order",
  instructions: [{ variant_id: "v1", total_qty: 1, placements: [{ order_id: "o1", compartment_id: "x", compartment_code: "A1", qty: 1 }] }],
  ...fields,
});

describe("planForCart", () => {
  test.each([
    ["task id from the answer, plan without cart id", { data: { cartId: "c1", taskId: "t9", plan: rawPlan({ cartId: "", taskId: "" }) } }, "t9"],
    ["task id only in the plan", { data: { cartId: "", taskId: "", plan: rawPlan() } }, "t1"],
  ])("%s: the plan is bound to the cart", (_name, answer, taskId) => {
    const bound = planForCart("c1", answer);
    expect(bound?.taskId).toBe(taskId);
    expect(bound?.plan.cartId).toBe("c1");
    expect(bound?.plan.taskId).toBe(taskId);
    expect(bound?.plan.instructions[0].placements[0]).toMatchObject({ order_id: "o1", compartment_code: "A1", compartment_display_code: null });
  });

  test.each([
    ["no plan", { data: { cartId: "c1", taskId: "t1", plan: null } }],
    ["no task id anywhere", { data: { cartId: "c1", taskId: "", plan: rawPlan({ taskId: "" }) } }],
    ["an empty answer", { data: null }],
  ])("%s: the cart has no wave", (_name, answer) => {
    expect(planForCart("c1", answer)).toBeNull();
  });

  test.each([
    ["the plan names another cart", { data: { cartId: "c1", taskId: "t1", plan: rawPlan({ cartId: "c2" }) } }, HANDOFF_TEXTS.foreignPlan],
    ["the answer names another cart", { data: { cartId: "c2", taskId: "t1", plan: rawPlan({ cartId: "" }) } }, HANDOFF_TEXTS.foreignPlan],
    ["neither names a cart", { data: { cartId: "", taskId: "t1", plan: rawPlan({ cartId: "" }) } }, HANDOFF_TEXTS.planWithoutCart],
  ])("%s: refused", (_name, answer, message) => {
    expect(() => planForCart("c1", answer)).toThrow(message);
  });

  test("a cart without id is refused before anything is read", () => {
    expect(() => planForCart(" ", {})).toThrow(HANDOFF_TEXTS.noCartId);
  });
});

test("planHasVariant looks through every instruction", () => {
  const p = plan("per_variant", [
    ["v1", [placement("V1", "")]],
    ["v2", [placement("V2", "")]],
  ]);
  expect([planHasVariant(p, "v2"), planHasVariant(p, "v3"), planHasVariant(p, "")]).toEqual([true, false, false]);
});
