import { describe, expect, test } from "vitest";
import { cart, handoff, placement, plan } from "./carts.fixture.js";
import { cartBandEntries, handoffIssue, handoffsWithVariant, issueBannerText, readyPackwagenHandoffs } from "./cart-queue.js";
import { HANDOFF_TEXTS } from "./deposit-plan.js";

describe("readyPackwagenHandoffs", () => {
  test("keeps completed wave tasks of carts at the station or on their way whose plan is theirs, newest wave first", () => {
    const entries = [
      handoff("old", { task: { completedAt: "2026-12-16T08:00:00Z" } }),
      handoff("untimed"),
      handoff("new", { cart: { operational_status: "in_transit" }, task: { completedAt: "2026-12-16T10:00:00Z" } }),
      handoff("created", { task: { createdAt: "2026-12-16T09:00:00Z" } }),
      handoff("free", { cart: { operational_status: "free" }, task: { completedAt: "2026-12-16T11:00:00Z" } }),
      handoff("picking", { task: { status: "picking" } }),
      handoff("single", { task: { taskType: "single_order" } }),
      handoff("foreign", { plan: plan("per_order", [], "someone-else") }),
    ];
    expect(readyPackwagenHandoffs(entries).map((entry) => entry.cart.id)).toEqual(["new", "created", "old", "untimed"]);
  });
});

describe("handoffIssue", () => {
  const nr7 = cart("c7", { label: "7" });
  test.each([
    [{ kind: "none" } as const, "Wagen Nr. 7 ist an der Station, aber keiner Wave zugeordnet."],
    [{ kind: "handoff", handoff: handoff("c7", { task: { status: "cancelled" } }) } as const, "Wagen Nr. 7 ist keiner fertig gepickten Wave zugeordnet."],
    [{ kind: "handoff", handoff: handoff("c7", { task: { taskType: "order" } }) } as const, "Wagen Nr. 7 ist keiner fertig gepickten Wave zugeordnet."],
    [
      { kind: "error", error: new Error(HANDOFF_TEXTS.foreignPlan) } as const,
      "Wagen Nr. 7 konnte nicht aufgelöst werden: Deposit-Plan gehört zu einem anderen Packwagen.",
    ],
    [{ kind: "error", error: "boom" } as const, "Wagen Nr. 7 konnte nicht aufgelöst werden"],
    [{ kind: "handoff", handoff: handoff("c7") } as const, null],
  ])("%j → %s", (outcome, text) => {
    expect(handoffIssue(nr7, outcome)).toBe(text);
  });

  test("the banner names three issues and counts the rest", () => {
    expect(issueBannerText(["a", "b", "c", "d", "e"])).toBe("a · b · c (+2 weitere)");
    expect(issueBannerText(["a"])).toBe("a");
    expect(issueBannerText([])).toBeNull();
  });
});

test("the article filter keeps only carts whose plan holds the variant", () => {
  const entries = [
    handoff("a", { plan: plan("per_order", [["v1", [placement("A1", "o1")]]], "a") }),
    handoff("b", { plan: plan("per_order", [["v2", [placement("A1", "o2")]]], "b") }),
  ];
  expect(handoffsWithVariant(entries, "v2").map((e) => e.cart.id)).toEqual(["b"]);
  expect(handoffsWithVariant(entries, null)).toHaveLength(2);
});

test("the cart band has a chip per cart with orders, none for a cart pooled by variant", () => {
  const perOrder = handoff("a", {
    plan: plan(
      "per_order",
      [
        ["v1", [placement("A1", "o1"), placement("A2", "o2")]],
        ["v2", [placement("A1", "o1")]],
      ],
      "a",
    ),
  });
  const pooled = handoff("b", { plan: plan("per_variant", [["v1", [placement("V1", "")]]], "b") });
  expect(cartBandEntries([perOrder, pooled])).toEqual([{ cartId: "a", text: "▣ Nr. a · 2 Aufträge", orderIds: ["o1", "o2"] }]);
});
