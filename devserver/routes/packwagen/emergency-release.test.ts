import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { CART_IDS } from "../../data/packwagen/seed-carts.js";
import { ADMIN_ID, DEMO_EMAILS } from "../../data/session/users.js";
import { DEMO_TENANT_ID } from "../../data/session/tenants.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
let admin: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
});
afterAll(() => server.stop());
beforeEach(async () => {
  await server.sim("/reset");
  admin = await server.signIn(DEMO_EMAILS.admin);
  await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: DEMO_TENANT_ID } });
});

const STUCK = CART_IDS.cancelledWithGoods;
const VALID = { barcode: " PU-004 ", physicalEmptyConfirmed: true, reason: "  Welle storniert, Ware zurückgelegt " };

const preview = (cartId: string, token = admin) => server.call(`/api/tenant/packwagen/${cartId}/emergency-release`, { token });
const release = (cartId: string, body: unknown, token = admin) => server.call(`/api/tenant/packwagen/${cartId}/emergency-release`, { token, body });
const simState = async () => (await server.sim("/packwagen", undefined, "GET")).body.data;
const statusOf = async (cartId: string) => (await simState()).carts.find((cart: { id: string }) => cart.id === cartId).operational_status;

describe("emergency release", () => {
  it("previews what is picked onto a cart of a cancelled wave and which orders it touched", async () => {
    const answer = (await preview(STUCK)).body.data;
    expect(answer).toMatchObject({ canRelease: true, blockers: [], pickedQuantity: 2, digitalContentsQuantity: 0 });
    expect(answer.cart.barcode).toBe("PU-004");
    expect(answer.pickedLines.map((line: { sku: string; quantityPicked: number }) => [line.sku, line.quantityPicked])).toEqual([
      ["MG-120", 1],
      ["GH-S", 1],
    ]);
    expect(answer.affectedOrders.map((order: { orderNumber: string; closed: boolean }) => [order.orderNumber, order.closed])).toEqual([
      ["#2102", false],
      ["#1047", false],
      ["WC-20452", false],
    ]);
  });

  it.each([
    ["a wave still being picked", CART_IDS.activeWave, {}, "WAVE_NOT_CANCELLED"],
    ["a cancelled wave whose lines were all skipped", CART_IDS.cancelledSkipped, {}, "NO_PICKED_GOODS"],
    ["a free cart", CART_IDS.free, {}, "CART_FREE"],
    ["goods still booked on the cart", STUCK, { digitalContents: 3 }, "DIGITAL_CONTENTS"],
  ])("%s keeps the release blocked, in the preview and in the release itself", async (_, cartId, change, code) => {
    if (Object.keys(change).length > 0) await server.sim("/packwagen", { cartId, ...change });
    const before = await statusOf(cartId);
    const answer = (await preview(cartId)).body.data;
    expect(answer.canRelease).toBe(false);
    expect(answer.blockers.map((blocker: { code: string }) => blocker.code)).toContain(code);
    const barcode = answer.cart.barcode;
    const refused = await release(cartId, { ...VALID, barcode });
    expect(refused.status).toBe(409);
    expect(refused.body.code).toBe("EMERGENCY_RELEASE_BLOCKED");
    expect(await statusOf(cartId)).toBe(before);
  });

  it.each([
    ["another cart's barcode", { ...VALID, barcode: "PU-005" }],
    ["a barcode with a blank inside", { ...VALID, barcode: "PU -004" }],
    ["no barcode", { ...VALID, barcode: undefined }],
    ["no empty confirmation", { ...VALID, physicalEmptyConfirmed: false }],
    ["a confirmation that is only text", { ...VALID, physicalEmptyConfirmed: "true" }],
    ["a reason of two characters", { ...VALID, reason: " ok  " }],
    ["a reason of 501 characters", { ...VALID, reason: "x".repeat(501) }],
  ])("refuses %s and leaves the cart blocked", async (_, body) => {
    const refused = await release(STUCK, body);
    expect(refused.status).toBe(400);
    expect(await statusOf(STUCK)).toBe("assigned");
    expect((await simState()).emergencyReleases).toEqual([]);
  });

  it("refuses a packer, for the preview and the release", async () => {
    const packer = await server.signIn(DEMO_EMAILS.packer);
    expect((await preview(STUCK, packer)).status).toBe(403);
    expect((await release(STUCK, VALID, packer)).status).toBe(403);
    expect(await statusOf(STUCK)).toBe("assigned");
  });

  it("frees the checked cart, records who and why, and books no stock", async () => {
    const stockBefore = JSON.stringify([server.state.data.positions, server.state.data.journal]);
    const answer = await release(STUCK, VALID);
    expect(answer.status).toBe(200);
    expect(answer.body.data).toEqual({ cartId: STUCK, status: "free", affectedOrderCount: 3 });
    const { emergencyReleases } = await simState();
    expect(emergencyReleases).toEqual([
      expect.objectContaining({ cartId: STUCK, userId: ADMIN_ID, reason: "Welle storniert, Ware zurückgelegt", affectedOrderCount: 3 }),
    ]);
    expect(await statusOf(STUCK)).toBe("free");
    expect(JSON.stringify([server.state.data.positions, server.state.data.journal])).toBe(stockBefore);

    const again = await release(STUCK, VALID);
    expect(again.status).toBe(409);
  });
});
