// Pack carts ("Packwagen") and the wave tasks bound to them: each cart's status, the task whose
// deposit plan puts goods into its compartments, and what the system still books on it. They
// belong to the demo data they were seeded for, so a reset starts them over without a field of
// their own in the shared seed.
import type { DemoData } from "../seed.js";
import { seedPackwagen } from "./seed-carts.js";

export const CART_STATUSES = ["free", "assigned", "in_transit", "at_station"] as const;
export type CartStatus = (typeof CART_STATUSES)[number];

export interface PackCart {
  id: string;
  tenantId: string;
  warehouse_id: string;
  barcode: string;
  label: string | null;
  operational_status: CartStatus;
  type_name: string;
  /** The wave task whose deposit plan the cart carries; kept after the release, as the server keeps the plan. */
  taskId: string | null;
  /** Pieces the system still books on the cart as a stock location. */
  digitalContents: number;
}

export interface Placement {
  /** Empty for carts that pool by variant. */
  order_id: string;
  compartment_id: string;
  compartment_code: string;
  compartment_display_code?: string;
  qty: number;
}

export interface Instruction {
  variant_id: string;
  total_qty: number;
  placements: Placement[];
}

export interface DepositPlan {
  taskId: string;
  /** The cart the picking put the goods on; can differ from the cart that carries the task. */
  cartId: string;
  strategy: "per_order" | "per_variant";
  instructions: Instruction[];
}

export type PickLineStatus = "open" | "picked" | "short" | "skipped";
export type PickTaskStatus = "pending" | "claimed" | "picking" | "completed" | "cancelled";

export interface PickTaskLine {
  id: string;
  orderId: string;
  variantId: string | null;
  sku: string;
  productTitle: string;
  variantTitle: string;
  quantity: number;
  quantityPicked: number;
  status: PickLineStatus;
}

export interface PickTask {
  id: string;
  tenantId: string;
  warehouseId: string;
  status: PickTaskStatus;
  taskType: "wave_consolidation";
  waveId: string;
  metadata: { source_order_ids: string[] };
  createdAt: string;
  completedAt: string | null;
  lines: PickTaskLine[];
  plan: DepositPlan;
}

/** The audit record of a checked emergency release. */
export interface EmergencyRelease {
  cartId: string;
  taskId: string | null;
  userId: string;
  reason: string;
  affectedOrderCount: number;
  releasedAt: string;
}

export interface PackwagenWorld {
  carts: PackCart[];
  tasks: PickTask[];
  emergencyReleases: EmergencyRelease[];
}

const WORLDS = new WeakMap<DemoData, PackwagenWorld>();

/** The carts of this demo data, seeded on first use (times relative to that moment). */
export function packwagenOf(data: DemoData, nowMs: number): PackwagenWorld {
  let world = WORLDS.get(data);
  if (!world) {
    world = seedPackwagen(data, nowMs);
    WORLDS.set(data, world);
  }
  return world;
}

/** Picked goods still on the cart: a line picked or short with a picked quantity. */
export function hasPickedGoods(task: PickTask): boolean {
  return task.lines.some((line) => (line.status === "picked" || line.status === "short") && line.quantityPicked > 0);
}

/** A cart of a cancelled wave that holds picked goods; only the checked emergency release frees it. */
export function isBlockedByCancelledWave(cart: PackCart, task: PickTask | undefined): boolean {
  return cart.operational_status !== "free" && task?.status === "cancelled" && hasPickedGoods(task);
}

const LEGAL_TRANSITIONS: Readonly<Record<CartStatus, readonly CartStatus[]>> = {
  free: [],
  assigned: ["free"],
  in_transit: ["at_station"],
  at_station: ["free"],
};

export function isLegalTransition(from: CartStatus, to: CartStatus): boolean {
  return LEGAL_TRANSITIONS[from].includes(to);
}
