import { afterEach, describe, expect, it } from "vitest";
import { demoId } from "../../data/ids.js";
import { GARDEN_ORGANIZATION_ID, DEMO_ORGANIZATION_ID } from "../../data/session/organizations.js";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { openStream, startTestServer, type SseReader, type TestServer } from "../../test-support.js";

const START = Date.parse("2024-05-10T09:30:00Z");
const MINUTE = 60_000;
const DAY = 24 * 60 * MINUTE;
const ORDER = demoId("order", 2); // #1042, open
const SECOND_TENANT_ORDER = demoId("order", 41);

let server: TestServer;
let clock: number;
const readers: SseReader[] = [];

async function start(): Promise<string> {
  clock = START;
  server = await startTestServer({ now: () => clock, rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  return server.signIn(DEMO_EMAILS.packer);
}

afterEach(async () => {
  readers.splice(0).forEach((reader) => reader.close());
  await server.stop();
});

async function secondTenantAdmin(): Promise<string> {
  const admin = await server.signIn(DEMO_EMAILS.admin);
  await server.call("/api/auth/switch-tenant", { token: admin, body: { tenantId: SECOND_TENANT_ID } });
  return admin;
}

async function stream(token: string): Promise<SseReader> {
  const reader = await openStream(server.url, token);
  readers.push(reader);
  expect((await reader.next())?.event).toBe("ready");
  return reader;
}

const hold = (token: string, orderId: string, body: unknown, headers?: Record<string, string>) =>
  server.call(`/api/orders/${orderId}/hold`, { token, method: "POST", body, headers });
const release = (token: string, orderId: string, body?: unknown) => server.call(`/api/orders/${orderId}/hold`, { token, method: "DELETE", body });
const holds = async (token: string) => (await server.call("/api/orders/holds", { token })).body.data;
const updatedAt = async (token: string, orderId: string) => (await server.call(`/api/orders/${orderId}`, { token })).body.data.updated_at;

describe("order holds", () => {
  it("hold, refused second hold, release with note, refused second release: each change moves updated_at and is announced", async () => {
    const token = await start();
    const reader = await stream(token);
    const initial = await holds(token);
    expect(initial.holds).toEqual([]);
    expect(initial.reasons.map((r: { code: string }) => r.code)).toEqual(expect.arrayContaining(["ADRESSE_PRUEFEN", "SONSTIGES"]));
    expect(initial.reasons.every((r: { label: string }) => r.label.trim() !== "")).toBe(true);

    clock = START + 3 * MINUTE;
    const placed = await hold(token, ORDER, { reasonCode: "ADRESSE_PRUEFEN", note: " Hausnummer fehlt " });
    expect(placed.status).toBe(201);
    expect(placed.body.data).toMatchObject({
      orderId: ORDER,
      reasonCode: "ADRESSE_PRUEFEN",
      note: "Hausnummer fehlt",
      active: true,
      heldAt: new Date(clock).toISOString(),
    });
    expect(JSON.parse((await reader.next())!.data)).toEqual({ type: "order_changed", entityId: ORDER, action: "held" });
    expect(await updatedAt(token, ORDER)).toBe(new Date(clock).toISOString());
    expect((await holds(token)).holds).toEqual([placed.body.data]);

    const again = await hold(token, ORDER, { reasonCode: "SONSTIGES", note: "doppelt" });
    expect(again.status).toBe(409);
    expect(again.body).toMatchObject({ success: false, code: "ORDER_ALREADY_ON_HOLD" });

    clock = START + 9 * MINUTE;
    const released = await release(token, ORDER, { note: "Kunde hat Hausnummer bestätigt" });
    expect(released.status).toBe(200);
    expect(released.body.data).toMatchObject({ active: false, releaseNote: "Kunde hat Hausnummer bestätigt", releasedAt: new Date(clock).toISOString() });
    expect(JSON.parse((await reader.next())!.data)).toMatchObject({ entityId: ORDER, action: "released" });
    expect(await updatedAt(token, ORDER)).toBe(new Date(clock).toISOString());

    const notHeld = await release(token, ORDER, { note: "nochmal" });
    expect(notHeld.status).toBe(409);
    expect(notHeld.body.code).toBe("ORDER_NOT_ON_HOLD");

    // Held again later: the released hold stays listed as inactive, the new one first.
    clock = START + 20 * MINUTE;
    expect((await hold(token, ORDER, { reasonCode: "KUNDE_RUECKFRAGE" })).status).toBe(201);
    const list = (await holds(token)).holds;
    expect(list.map((h: { active: boolean; note: string | null }) => [h.active, h.note])).toEqual([
      [true, null],
      [false, "Hausnummer fehlt"],
    ]);
  });

  it.each([
    ["hold: unknown order", "POST", demoId("order", 999), { reasonCode: "ADRESSE_PRUEFEN" }, 404, "ORDER_NOT_FOUND"],
    ["hold: another tenant's order", "POST", SECOND_TENANT_ORDER, { reasonCode: "ADRESSE_PRUEFEN" }, 404, "ORDER_NOT_FOUND"],
    ["hold: no reason", "POST", ORDER, { note: "x" }, 400, "VALIDATION_ERROR"],
    ["hold: unknown reason", "POST", ORDER, { reasonCode: "KEINE_LUST" }, 400, "VALIDATION_ERROR"],
    ["hold: Sonstiges without note", "POST", ORDER, { reasonCode: "SONSTIGES", note: "  " }, 400, "VALIDATION_ERROR"],
    ["hold: note not text", "POST", ORDER, { reasonCode: "ADRESSE_PRUEFEN", note: 7 }, 400, "VALIDATION_ERROR"],
    ["release: unknown order", "DELETE", demoId("order", 999), { note: "geklärt" }, 404, "ORDER_NOT_FOUND"],
    ["release: no note", "DELETE", ORDER, undefined, 400, "VALIDATION_ERROR"],
    ["release: blank note", "DELETE", ORDER, { note: "   " }, 400, "VALIDATION_ERROR"],
  ])("%s is refused and changes nothing", async (_, method, orderId, body, status, code) => {
    const token = await start();
    const before = await updatedAt(token, ORDER);
    const answer = method === "POST" ? await hold(token, orderId, body) : await release(token, orderId, body);
    expect(answer.status).toBe(status);
    expect(answer.body).toMatchObject({ success: false, code });
    expect((await holds(token)).holds).toEqual([]);
    expect(await updatedAt(token, ORDER)).toBe(before);
  });

  it("keeps tenants apart: another tenant neither sees a hold nor can release it", async () => {
    const token = await start();
    await hold(token, ORDER, { reasonCode: "ZAHLUNG_PRUEFEN" });
    const other = await secondTenantAdmin();
    expect((await holds(other)).holds).toEqual([]);
    expect((await release(other, ORDER, { note: "weg damit" })).status).toBe(404);
    expect((await holds(token)).holds[0].active).toBe(true);
  });

  it("a repeated idempotency key places one hold and answers the first result again", async () => {
    const token = await start();
    const first = await hold(token, ORDER, { reasonCode: "ADRESSE_PRUEFEN" }, { "idempotency-key": "hold-1" });
    const repeat = await hold(token, ORDER, { reasonCode: "ADRESSE_PRUEFEN" }, { "idempotency-key": "hold-1" });
    expect(repeat.status).toBe(201);
    expect(repeat.body).toEqual(first.body);
    expect((await holds(token)).holds).toHaveLength(1);
  });
});

describe("pack skips", () => {
  const skip = (token: string, body: unknown) => server.call("/api/orders/pack-skips", { token, body });
  const skips = async (token: string) => (await server.call("/api/orders/pack-skips", { token })).body.data.skips;

  it("counts skips per order over the last 30 days", async () => {
    const token = await start();
    expect(await skips(token)).toEqual([]);
    const first = await skip(token, { orderId: ORDER });
    expect(first.status).toBe(201);
    expect(first.body.data).toEqual({ orderId: ORDER, skipCount: 1, lastSkippedAt: new Date(START).toISOString() });

    clock = START + 10 * DAY;
    expect((await skip(token, { orderId: ORDER, note: "Karton fehlt" })).body.data.skipCount).toBe(2);
    await skip(token, { orderId: demoId("order", 5) });
    expect(await skips(token)).toEqual([
      { orderId: ORDER, skipCount: 2, lastSkippedAt: new Date(START + 10 * DAY).toISOString() },
      { orderId: demoId("order", 5), skipCount: 1, lastSkippedAt: new Date(clock).toISOString() },
    ]);

    // The first skip falls out of the window; the count shrinks instead of growing forever.
    clock = START + 31 * DAY;
    expect((await skips(token)).find((s: { orderId: string }) => s.orderId === ORDER).skipCount).toBe(1);
    clock = START + 41 * DAY;
    expect(await skips(token)).toEqual([]);
  });

  it.each([
    ["no order id", {}, 400],
    ["an unknown order", { orderId: demoId("order", 999) }, 404],
    ["another tenant's order", { orderId: SECOND_TENANT_ORDER }, 404],
    ["a note that is not text", { orderId: ORDER, note: ["x"] }, 400],
  ])("refuses a skip with %s", async (_, body, status) => {
    const token = await start();
    expect((await skip(token, body)).status).toBe(status);
    expect(await skips(token)).toEqual([]);
  });

  it("shows each tenant only its own skips", async () => {
    const token = await start();
    await skip(token, { orderId: ORDER });
    expect(await skips(await secondTenantAdmin())).toEqual([]);
  });
});

describe("GET /api/shops", () => {
  const shops = async (token: string, query = "") => {
    const answer = await server.call(`/api/shops${query}`, { token });
    expect(answer.status, JSON.stringify(answer.body)).toBe(200);
    return answer.body.data;
  };

  it("pages the tenant's shops over two organisations, with the organisation expanded on request", async () => {
    const token = await start();
    const all = await shops(token, "?page=1&perPage=100&expand=organization");
    expect(all.pagination).toMatchObject({ page: 1, perPage: 100, totalPages: 1, totalItems: 7 });
    const byName = Object.fromEntries(all.shops.map((shop: { name: string }) => [shop.name, shop]));
    expect(byName["Pfotenglück"]).toMatchObject({
      organization_id: DEMO_ORGANIZATION_ID,
      expand: { organization: { id: DEMO_ORGANIZATION_ID, name: "Quarlon Demo GmbH" } },
    });
    expect(byName["Gartenzauber"].expand.organization).toEqual({ id: GARDEN_ORGANIZATION_ID, name: "Gartenzauber Handels GmbH" });
    expect(byName["Nordlicht Shop"]).toBeUndefined();

    const plain = await shops(token, "?perPage=3&page=3");
    expect(plain.pagination).toMatchObject({ page: 3, perPage: 3, totalPages: 3, hasNext: false });
    expect(plain.shops).toHaveLength(1);
    expect(plain.shops[0]).not.toHaveProperty("expand");

    const garden = await shops(token, `?organization=${GARDEN_ORGANIZATION_ID}&expand=organization`);
    expect(garden.shops.map((shop: { name: string }) => shop.name).sort()).toEqual(["Gartenzauber", "Grünwerk"]);
    expect((await shops(token, "?organization=unbekannt")).shops).toEqual([]);
  });

  it("shows another tenant only its shops and refuses a page size above 100", async () => {
    const token = await start();
    expect((await shops(await secondTenantAdmin())).shops.map((shop: { name: string }) => shop.name)).toEqual(["Nordlicht Shop"]);
    expect((await server.call("/api/shops?perPage=101", { token })).status).toBe(400);
  });
});
