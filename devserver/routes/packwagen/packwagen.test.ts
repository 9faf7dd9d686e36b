import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { CART_IDS, TASK_IDS } from "../../data/packwagen/seed-carts.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
let packer: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
});
afterAll(() => server.stop());
beforeEach(async () => {
  await server.sim("/reset");
  packer = await server.signIn(DEMO_EMAILS.packer);
});

const get = (path: string, token = packer) => server.call(path, { token });
const setStatus = (cartId: string, status: unknown, token = packer) => server.call(`/api/tenant/packwagen/${cartId}/status`, { token, body: { status } });
const simCart = (cartId: string, change: Record<string, unknown>) => server.sim("/packwagen", { cartId, ...change });

describe("cart list", () => {
  it("lists the tenant's carts in the server's spelling, narrowed to a warehouse when asked", async () => {
    const all = (await get("/api/tenant/packwagen")).body.data.carts;
    expect(all.map((cart: { label: string }) => cart.label)).toEqual(["1", "2", "3", "4", "5", "6", "7", "10", "20"]);
    expect(all[0]).toEqual({
      id: CART_IDS.stationPerOrder,
      warehouse_id: HAMBURG_WAREHOUSE_ID,
      barcode: "PU-001",
      label: "1",
      operational_status: "at_station",
      type_name: "Fachwagen 12",
    });
    const leipzig = (await get(`/api/tenant/packwagen?warehouseId=${LEIPZIG_WAREHOUSE_ID}`)).body.data.carts;
    expect(leipzig.map((cart: { id: string }) => cart.id)).toEqual([CART_IDS.leipzigFree]);
  });

  it("never shows or serves another tenant's cart", async () => {
    const admin = await server.signIn(DEMO_EMAILS.admin);
    await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
    expect((await get("/api/tenant/packwagen", admin)).body.data.carts.map((cart: { id: string }) => cart.id)).toEqual([CART_IDS.secondTenantFree]);
    expect((await get(`/api/tenant/packwagen/${CART_IDS.stationPerOrder}/deposit-plan`, admin)).status).toBe(404);
    expect((await setStatus(CART_IDS.stationPerOrder, "free", admin)).status).toBe(404);
    expect((await get(`/api/tenant/pick-tasks/${TASK_IDS.stationPerOrder}`, admin)).status).toBe(404);
  });
});

describe("deposit plans and tasks", () => {
  it("a per-order cart holds one open order per compartment, two articles of WC-20454 sharing one", async () => {
    const answer = (await get(`/api/tenant/packwagen/${CART_IDS.stationPerOrder}/deposit-plan`)).body.data;
    expect(answer).toMatchObject({ cartId: CART_IDS.stationPerOrder, taskId: TASK_IDS.stationPerOrder });
    expect(answer.plan).toMatchObject({ taskId: TASK_IDS.stationPerOrder, cartId: CART_IDS.stationPerOrder, strategy: "per_order" });
    const placements = answer.plan.instructions.flatMap((instruction: { variant_id: string; placements: object[] }) =>
      instruction.placements.map((placement) => ({ variant_id: instruction.variant_id, ...placement })),
    );
    expect([...new Set(placements.map((p: { compartment_code: string }) => p.compartment_code))].sort()).toEqual(["A-01", "A-02", "A-03"]);
    const shared = placements.filter((p: { compartment_code: string }) => p.compartment_code === "A-02");
    expect(new Set(shared.map((p: { variant_id: string }) => p.variant_id)).size).toBe(2);
    expect(new Set(shared.map((p: { order_id: string }) => p.order_id)).size).toBe(1);

    const task = (await get(`/api/tenant/pick-tasks/${TASK_IDS.stationPerOrder}`)).body.data;
    expect(task).toMatchObject({ id: TASK_IDS.stationPerOrder, status: "completed", taskType: "wave_consolidation" });
    expect(task.completedAt).toEqual(expect.any(String));
    const numbers = [];
    for (const orderId of task.metadata.source_order_ids) {
      const order = (await get(`/api/orders/${orderId}`)).body.data;
      expect(order.fulfillment_status).toBe("UNSHIPPED");
      numbers.push(order.order_number);
      expect(placements.filter((p: { order_id: string }) => p.order_id === orderId).length).toBeGreaterThan(0);
    }
    expect(numbers).toEqual(["WC-20456", "WC-20454", "WC-20457"]);
  });

  it("a per-variant cart pools by article without orders; its orders come from the task", async () => {
    const plan = (await get(`/api/tenant/packwagen/${CART_IDS.transitPerVariant}/deposit-plan`)).body.data.plan;
    expect(plan.strategy).toBe("per_variant");
    expect(plan.instructions.map((i: { total_qty: number }) => i.total_qty)).toEqual([3, 1]);
    expect(plan.instructions.flatMap((i: { placements: Array<{ order_id: string }> }) => i.placements.map((p) => p.order_id))).toEqual(["", ""]);
    const task = (await get(`/api/tenant/pick-tasks/${TASK_IDS.transitPerVariant}`)).body.data;
    expect(task.metadata.source_order_ids).toHaveLength(3);
  });

  it("a free cart has no plan, and a plan that went astray names its own cart", async () => {
    expect((await get(`/api/tenant/packwagen/${CART_IDS.free}/deposit-plan`)).body.data).toEqual({ cartId: CART_IDS.free, taskId: null, plan: null });
    const astray = (await get(`/api/tenant/packwagen/${CART_IDS.foreignPlan}/deposit-plan`)).body.data;
    expect(astray.cartId).toBe(CART_IDS.freeTen);
    expect(astray.plan.cartId).toBe(CART_IDS.freeTen);
  });

  it("an unknown cart or task is a 404", async () => {
    expect((await get("/api/tenant/packwagen/nope/deposit-plan")).status).toBe(404);
    expect((await get("/api/tenant/pick-tasks/nope")).status).toBe(404);
  });
});

describe("status changes", () => {
  const STATUSES = ["free", "assigned", "in_transit", "at_station"];
  const LEGAL = new Set(["assigned→free", "at_station→free", "in_transit→at_station"]);
  const cases = STATUSES.flatMap((from) => STATUSES.map((to) => [from, to, LEGAL.has(`${from}→${to}`)] as const));

  it.each(cases)("%s → %s is legal: %s", async (from, to, legal) => {
    await simCart(CART_IDS.free, { status: from });
    const answer = await setStatus(CART_IDS.free, to);
    if (legal) {
      expect(answer.status).toBe(200);
      expect(answer.body.data.cart.operational_status).toBe(to);
    } else {
      expect(answer.status).toBe(409);
      expect(answer.body.error).toBe(`Ungültiger Statuswechsel ${from} → ${to}`);
    }
  });

  it("a repeated release meets the free cart and is refused as a no-op", async () => {
    expect((await setStatus(CART_IDS.activeWave, "free")).status).toBe(200);
    const repeat = await setStatus(CART_IDS.activeWave, "free");
    expect(repeat.status).toBe(409);
    expect(repeat.body.error).toBe("Ungültiger Statuswechsel free → free");
  });

  it("a cart of a cancelled wave with picked goods stays blocked; one whose lines were all skipped is freed", async () => {
    const blocked = await setStatus(CART_IDS.cancelledWithGoods, "free");
    expect(blocked.status).toBe(409);
    expect(blocked.body.code).toBe("CART_BLOCKED");
    expect((await setStatus(CART_IDS.cancelledSkipped, "free")).status).toBe(200);
    const carts = (await server.sim("/packwagen", undefined, "GET")).body.data.carts;
    expect(carts.find((cart: { id: string }) => cart.id === CART_IDS.cancelledWithGoods).operational_status).toBe("assigned");
  });

  it.each([["parked"], [null], [7]])("refuses the status %j", async (status) => {
    const answer = await setStatus(CART_IDS.stationPerOrder, status);
    expect(answer.status).toBe(400);
  });

  it("a reset puts the seeded statuses back", async () => {
    await setStatus(CART_IDS.stationPerOrder, "free");
    await server.sim("/reset");
    const token = await server.signIn(DEMO_EMAILS.packer);
    const carts = (await get("/api/tenant/packwagen", token)).body.data.carts;
    expect(carts.find((cart: { id: string }) => cart.id === CART_IDS.stationPerOrder).operational_status).toBe("at_station");
  });
});
