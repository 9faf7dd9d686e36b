// The demo pack carts. Hamburg (the demo tenant's main warehouse) has a per-order cart at the
// station with three compartments (WC-20454 puts two articles into one), a per-variant cart on its
// way, free carts, a cart stuck on a cancelled wave with picked goods, one on a cancelled wave whose
// lines were all skipped, one on a wave still being picked, and one whose plan names another cart.
// Leipzig and the second tenant have a free cart each. The waves' orders are seeded open domestic or EU
// orders that can be packed here (no Amazon FBA, no customs).
import { demoId } from "../ids.js";
import type { DemoOrder } from "../orders/orders.js";
import type { DemoData } from "../seed.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../session/tenants.js";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../warehouses/warehouses.js";
import type {
  CartStatus,
  DepositPlan,
  Instruction,
  PackCart,
  Placement,
  PackwagenWorld,
  PickLineStatus,
  PickTask,
  PickTaskLine,
  PickTaskStatus,
} from "./packwagen.js";

export const CART_IDS = {
  stationPerOrder: demoId("loadUnit", 1),
  transitPerVariant: demoId("loadUnit", 2),
  free: demoId("loadUnit", 3),
  cancelledWithGoods: demoId("loadUnit", 4),
  foreignPlan: demoId("loadUnit", 5),
  activeWave: demoId("loadUnit", 6),
  cancelledSkipped: demoId("loadUnit", 7),
  freeTen: demoId("loadUnit", 10),
  leipzigFree: demoId("loadUnit", 20),
  secondTenantFree: demoId("loadUnit", 30),
} as const;

export const TASK_IDS = {
  stationPerOrder: demoId("pickTask", 1),
  transitPerVariant: demoId("pickTask", 2),
  cancelledWithGoods: demoId("pickTask", 4),
  foreignPlan: demoId("pickTask", 5),
  activeWave: demoId("pickTask", 6),
  cancelledSkipped: demoId("pickTask", 7),
} as const;

const MINUTE_MS = 60_000;

/** Wave ids differ in their first eight characters, the part the station shows. */
const waveId = (n: number) => `${(0xa7e00000 + n).toString(16)}-0000-4000-8000-${n.toString(16).padStart(12, "0")}`;

interface WaveSpec {
  n: number;
  cartId: string;
  /** The cart the plan names; the carrying cart unless the plan went astray. */
  planCartId?: string;
  status: PickTaskStatus;
  strategy: DepositPlan["strategy"];
  orderNumbers: string[];
  /** Status of every line; picked lines have their full quantity picked. */
  lineStatus: (orderIndex: number, lineIndex: number) => PickLineStatus;
  /** Minutes before the seeding moment the wave was made and (when completed) finished. */
  createdMin: number;
  completedMin?: number;
}

function orderByNumber(data: DemoData, number: string): DemoOrder {
  const order = data.orders.find((candidate) => candidate.tenantId === DEMO_TENANT_ID && candidate.record.order_number === number);
  if (!order) throw new Error(`pack cart seed: no demo order ${number}`);
  return order;
}

function netQuantity(line: DemoOrder["record"]["line_items"][number]): number {
  return Math.max(0, line.quantity - (line.cancelled_quantity ?? 0));
}

/** The task's lines per order, in the orders' sequence. */
function taskLines(spec: WaveSpec, orders: DemoOrder[]): PickTaskLine[][] {
  return orders.map((order, orderIndex) =>
    order.record.line_items
      .filter((line) => line.requires_shipping && netQuantity(line) > 0)
      .map((line, lineIndex) => {
        const status = spec.lineStatus(orderIndex, lineIndex);
        const quantity = netQuantity(line);
        return {
          id: `${demoId("pickTask", spec.n)}/line-${orderIndex + 1}-${lineIndex + 1}`,
          orderId: order.record.id,
          variantId: line.variant_id,
          sku: line.sku,
          productTitle: line.product_title ?? line.title,
          variantTitle: line.variant_title ?? "",
          quantity,
          quantityPicked: status === "picked" ? quantity : status === "short" ? Math.max(0, quantity - 1) : 0,
          status,
        };
      }),
  );
}

function placeInto(instructions: Instruction[], variantId: string, placement: Placement): void {
  let instruction = instructions.find((candidate) => candidate.variant_id === variantId);
  if (!instruction) {
    instruction = { variant_id: variantId, total_qty: 0, placements: [] };
    instructions.push(instruction);
  }
  instruction.total_qty += placement.qty;
  const pooled = instruction.placements.find((p) => p.compartment_code === placement.compartment_code);
  if (pooled) pooled.qty += placement.qty;
  else instruction.placements.push(placement);
}

/** per_order: compartment i holds order i; per_variant: compartment i holds every piece of the i-th variant. */
function depositPlan(spec: WaveSpec, linesPerOrder: PickTaskLine[][]): DepositPlan {
  const cartNo = Number.parseInt(spec.cartId.slice(-4), 16);
  const instructions: Instruction[] = [];
  const variants: string[] = [];
  linesPerOrder.forEach((lines, orderIndex) => {
    for (const line of lines) {
      if (line.variantId === null || line.status === "skipped") continue;
      if (!variants.includes(line.variantId)) variants.push(line.variantId);
      const slot = spec.strategy === "per_order" ? orderIndex + 1 : variants.indexOf(line.variantId) + 1;
      const code = `${spec.strategy === "per_order" ? "A" : "V"}-${String(slot).padStart(2, "0")}`;
      placeInto(instructions, line.variantId, {
        order_id: spec.strategy === "per_order" ? line.orderId : "",
        compartment_id: `fach-${cartNo}-${code}`,
        compartment_code: code,
        compartment_display_code: String(slot),
        qty: line.quantity,
      });
    }
  });
  return { taskId: demoId("pickTask", spec.n), cartId: spec.planCartId ?? spec.cartId, strategy: spec.strategy, instructions };
}

function wave(data: DemoData, nowMs: number, spec: WaveSpec): PickTask {
  const orders = spec.orderNumbers.map((number) => orderByNumber(data, number));
  const linesPerOrder = taskLines(spec, orders);
  const at = (minutes: number) => new Date(nowMs - minutes * MINUTE_MS).toISOString();
  return {
    id: demoId("pickTask", spec.n),
    tenantId: DEMO_TENANT_ID,
    warehouseId: HAMBURG_WAREHOUSE_ID,
    status: spec.status,
    taskType: "wave_consolidation",
    waveId: waveId(spec.n),
    metadata: { source_order_ids: orders.map((order) => order.record.id) },
    createdAt: at(spec.createdMin),
    completedAt: spec.completedMin === undefined ? null : at(spec.completedMin),
    lines: linesPerOrder.flat(),
    plan: depositPlan(spec, linesPerOrder),
  };
}

const allPicked = () => "picked" as const;

function cart(id: string, warehouseId: string, label: string, status: CartStatus, taskId: string | null = null): PackCart {
  const n = Number.parseInt(id.slice(-4), 16);
  return {
    id,
    tenantId: warehouseId === KIEL_WAREHOUSE_ID ? SECOND_TENANT_ID : DEMO_TENANT_ID,
    warehouse_id: warehouseId,
    barcode: `PU-${String(n).padStart(3, "0")}`,
    label,
    operational_status: status,
    type_name: "Fachwagen 12",
    taskId,
    digitalContents: 0,
  };
}

export function seedPackwagen(data: DemoData, nowMs: number): PackwagenWorld {
  const tasks = [
    wave(data, nowMs, {
      n: 1,
      cartId: CART_IDS.stationPerOrder,
      status: "completed",
      strategy: "per_order",
      orderNumbers: ["WC-20456", "WC-20454", "WC-20457"],
      lineStatus: allPicked,
      createdMin: 90,
      completedMin: 20,
    }),
    wave(data, nowMs, {
      n: 2,
      cartId: CART_IDS.transitPerVariant,
      status: "completed",
      strategy: "per_variant",
      orderNumbers: ["#1046", "#1042", "#2109"],
      lineStatus: allPicked,
      createdMin: 80,
      completedMin: 10,
    }),
    wave(data, nowMs, {
      n: 4,
      cartId: CART_IDS.cancelledWithGoods,
      status: "cancelled",
      strategy: "per_order",
      orderNumbers: ["#2102", "#1047", "WC-20452"],
      lineStatus: (orderIndex) => (["picked", "skipped", "short"] as const)[orderIndex],
      createdMin: 300,
    }),
    wave(data, nowMs, {
      n: 5,
      cartId: CART_IDS.foreignPlan,
      planCartId: CART_IDS.freeTen,
      status: "completed",
      strategy: "per_order",
      orderNumbers: ["#2104"],
      lineStatus: allPicked,
      createdMin: 120,
      completedMin: 60,
    }),
    wave(data, nowMs, {
      n: 6,
      cartId: CART_IDS.activeWave,
      status: "picking",
      strategy: "per_order",
      orderNumbers: ["#2105"],
      lineStatus: (_, lineIndex) => (lineIndex === 0 ? "picked" : "open"),
      createdMin: 15,
    }),
    wave(data, nowMs, {
      n: 7,
      cartId: CART_IDS.cancelledSkipped,
      status: "cancelled",
      strategy: "per_order",
      orderNumbers: ["12-11021-33002"],
      lineStatus: () => "skipped",
      createdMin: 400,
    }),
  ];
  const carts = [
    cart(CART_IDS.stationPerOrder, HAMBURG_WAREHOUSE_ID, "1", "at_station", TASK_IDS.stationPerOrder),
    cart(CART_IDS.transitPerVariant, HAMBURG_WAREHOUSE_ID, "2", "in_transit", TASK_IDS.transitPerVariant),
    cart(CART_IDS.free, HAMBURG_WAREHOUSE_ID, "3", "free"),
    cart(CART_IDS.cancelledWithGoods, HAMBURG_WAREHOUSE_ID, "4", "assigned", TASK_IDS.cancelledWithGoods),
    cart(CART_IDS.foreignPlan, HAMBURG_WAREHOUSE_ID, "5", "at_station", TASK_IDS.foreignPlan),
    cart(CART_IDS.activeWave, HAMBURG_WAREHOUSE_ID, "6", "assigned", TASK_IDS.activeWave),
    cart(CART_IDS.cancelledSkipped, HAMBURG_WAREHOUSE_ID, "7", "assigned", TASK_IDS.cancelledSkipped),
    cart(CART_IDS.freeTen, HAMBURG_WAREHOUSE_ID, "10", "free"),
    cart(CART_IDS.leipzigFree, LEIPZIG_WAREHOUSE_ID, "20", "free"),
    cart(CART_IDS.secondTenantFree, KIEL_WAREHOUSE_ID, "30", "free"),
  ];
  return { carts, tasks, emergencyReleases: [] };
}
