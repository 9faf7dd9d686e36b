import { afterEach, describe, expect, it } from "vitest";
import { demoId } from "../../data/ids.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;

afterEach(async () => {
  await server.stop();
});

async function start(): Promise<string> {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  return server.signIn(DEMO_EMAILS.packer);
}

const ORDER = demoId("order", 1);
const OTHER_TENANT_ORDER = demoId("order", 41);
const BODY = {
  points: [
    { code: "weight-deviation", label: "Gewicht weicht 25 % vom Soll ab (1250 g statt 1000 g)" },
    { code: "customs-weight", label: "Zoll: Positionsgewicht fehlt bei 1 Position", customs: true },
  ],
  reason: "Kunde wartet — Versandschluss läuft ab",
  note: "Waage spinnt",
};

const post = (token: string, orderId: string, body: unknown, key?: string) =>
  server.call(`/api/orders/${orderId}/pack-overrides`, { token, method: "POST", body, headers: key ? { "idempotency-key": key } : {} });
const recorded = async (orderId?: string) => (await server.sim(`/pack-overrides${orderId ? `?orderId=${orderId}` : ""}`, undefined, "GET")).body.data.overrides;

describe("pack overrides", () => {
  it("stores the override with its packer and answers it with 201; a repeat of the key stores nothing more", async () => {
    const token = await start();
    const first = await post(token, ORDER, BODY, "key-1");
    expect(first.status).toBe(201);
    expect(first.body.data.override).toMatchObject({ orderId: ORDER, points: BODY.points, reason: BODY.reason, note: "Waage spinnt" });
    const repeat = await post(token, ORDER, BODY, "key-1");
    expect(repeat.body.data.override.id).toBe(first.body.data.override.id);
    expect(repeat.headers.get("idempotent-replayed")).toBe("true");
    expect(await recorded(ORDER)).toHaveLength(1);
    expect(await recorded("another-order")).toEqual([]);

    await server.sim("/reset");
    expect(await recorded()).toEqual([]);
  });

  it.each([
    ["no list of points", { ...BODY, points: "Gewicht" }, "points muss eine Liste sein."],
    ["a point without label", { ...BODY, points: [{ code: "address", label: "  " }] }, "points[0].label fehlt."],
    ["a label over 300 characters", { ...BODY, points: [{ code: "address", label: "x".repeat(301) }] }, "points[0].label ist zu lang (höchstens 300 Zeichen)."],
    ["no reason", { points: BODY.points, reason: "" }, "reason fehlt."],
    ["a note that is not text", { ...BODY, note: 7 }, "note muss Text sein."],
  ])("refuses %s and stores nothing", async (_case, body, message) => {
    const token = await start();
    const answer = await post(token, ORDER, body);
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject({ success: false, code: "VALIDATION_ERROR", error: message });
    expect(await recorded()).toEqual([]);
  });

  it("knows only the tenant's own orders and answers only a signed-in user", async () => {
    const token = await start();
    expect((await post(token, OTHER_TENANT_ORDER, BODY)).status).toBe(404);
    expect((await post("", ORDER, BODY)).status).toBe(401);
    expect(await recorded()).toEqual([]);
  });
});
