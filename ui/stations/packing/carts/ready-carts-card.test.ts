import { expect, test } from "vitest";
import type { Api } from "../../../core/api/api.js";
import { ApiError } from "../../../core/api/error.js";
import { loadPackwagenHandoff } from "./handoff.js";
import { loadReadyQueue } from "./ready-carts-card.js";
import { HANDOFF_TEXTS } from "./logic/deposit-plan.js";

const planOf = (cartId: string, taskId: string) => ({
  data: {
    cartId,
    taskId,
    plan: {
      taskId,
      cartId,
      strategy: "per_order",
      instructions: [{ variant_id: "v", total_qty: 1, placements: [{ order_id: `o-${cartId}`, compartment_code: "A1", qty: 1 }] }],
    },
  },
});

/** A server with carts, their plans and tasks; a plan that is an Error fails its read. */
function fakeApi(carts: Record<string, unknown>[], plans: Record<string, unknown>, tasks: Record<string, unknown>): { api: Api; asked: string[] } {
  const asked: string[] = [];
  const api = {
    packwagenCarts: async () => ({ data: { carts } }),
    packwagenDepositPlan: async (cartId: string) => {
      asked.push(`plan ${cartId}`);
      const plan = plans[cartId];
      if (plan instanceof Error) throw plan;
      return plan;
    },
    pickTask: async (taskId: string) => {
      asked.push(`task ${taskId}`);
      if (!(taskId in tasks)) throw new ApiError("nicht gefunden", 404);
      return { data: tasks[taskId] };
    },
  } as unknown as Api;
  return { api, asked };
}

const cart = (id: string, status: string) => ({ id, label: id, barcode: `PU-${id}`, operational_status: status });
const task = (id: string, fields: Record<string, unknown> = {}) => ({ id, status: "completed", taskType: "wave_consolidation", ...fields });

test("every candidate cart is resolved on its own: ready ones listed newest first, every other one named with its reason; free carts are not asked", async () => {
  const { api, asked } = fakeApi(
    [cart("1", "at_station"), cart("2", "in_transit"), cart("3", "free"), cart("4", "at_station"), cart("5", "at_station"), cart("6", "at_station")],
    {
      "1": planOf("1", "t1"),
      "2": planOf("2", "t2"),
      "4": new ApiError("Zeitüberschreitung", 504),
      "5": planOf("10", "t5"),
      "6": { data: { cartId: "6", taskId: "", plan: null } },
    },
    { t1: task("t1", { completedAt: "2026-12-16T08:00:00Z" }), t2: task("t2", { completed_at: "2026-12-16T09:00:00Z" }), t5: task("t5") },
  );
  const { ready, issues } = await loadReadyQueue(api, "wh", new AbortController().signal);
  expect(ready.map((handoff) => handoff.cart.id)).toEqual(["2", "1"]);
  expect(issues).toEqual([
    "Wagen Nr. 4 konnte nicht aufgelöst werden: Zeitüberschreitung",
    `Wagen Nr. 5 konnte nicht aufgelöst werden: ${HANDOFF_TEXTS.foreignPlan}`,
    "Wagen Nr. 6 ist an der Station, aber keiner Wave zugeordnet.",
  ]);
  expect(asked).not.toContain("plan 3");
  expect(asked).not.toContain("task t5");
});

test.each([
  ["the bound task is gone", {}, HANDOFF_TEXTS.taskMissing],
  ["the server answers another task", { t1: task("t9") }, HANDOFF_TEXTS.taskMismatch],
])("a handoff is refused when %s", async (_name, tasks, message) => {
  const { api } = fakeApi([], { "1": planOf("1", "t1") }, tasks);
  await expect(
    loadPackwagenHandoff(api, { id: "1", warehouse_id: null, barcode: null, label: "1", operational_status: "at_station", type_name: null }),
  ).rejects.toThrow(message);
});
