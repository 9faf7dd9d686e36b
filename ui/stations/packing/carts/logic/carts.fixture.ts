// Small deposit plans, carts and tasks for the cart tests.
import type { CartRow, PickTaskRecord } from "./cart-records.js";
import type { CartHandoff } from "./cart-queue.js";
import type { DepositPlan, Placement } from "./deposit-plan.js";

export function placement(code: string, orderId: string, qty = 1, display: string | null = null): Placement {
  return { order_id: orderId, compartment_id: `id-${code}`, compartment_code: code, compartment_display_code: display, qty };
}

export function plan(strategy: DepositPlan["strategy"], instructions: [variantId: string, placements: Placement[]][], cartId = "cart-1"): DepositPlan {
  return {
    taskId: "task-1",
    cartId,
    strategy,
    instructions: instructions.map(([variant_id, placements]) => ({ variant_id, total_qty: placements.reduce((sum, p) => sum + p.qty, 0), placements })),
  };
}

export function cart(id: string, fields: Partial<CartRow> = {}): CartRow {
  return { id, warehouse_id: "wh", barcode: `PU-${id}`, label: id, operational_status: "at_station", type_name: null, ...fields };
}

export function task(fields: Partial<PickTaskRecord> = {}): PickTaskRecord {
  return {
    id: "task-1",
    status: "completed",
    taskType: "wave_consolidation",
    waveId: "wave-0001-xyz",
    metadata: {},
    completedAt: null,
    createdAt: null,
    lines: [],
    ...fields,
  };
}

export function handoff(cartId: string, fields: { cart?: Partial<CartRow>; task?: Partial<PickTaskRecord>; plan?: DepositPlan } = {}): CartHandoff {
  return {
    cart: cart(cartId, fields.cart),
    task: task(fields.task),
    plan: fields.plan ?? plan("per_order", [["v1", [placement("A-01", `order-${cartId}`)]]], cartId),
  };
}
