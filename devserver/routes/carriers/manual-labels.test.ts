import { afterEach, describe, expect, it } from "vitest";
import { PACKER_ID, DEMO_EMAILS } from "../../data/session/users.js";
import { HAMBURG_WAREHOUSE_ID } from "../../data/warehouses/warehouses.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;

afterEach(async () => {
  await server.stop();
});

async function start(): Promise<string> {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  return server.signIn(DEMO_EMAILS.packer);
}

const BODY = {
  carrierCode: "gls",
  recipient: { name: "Erika Muster", street: "Hauptstraße", houseNumber: "5a", postalCode: "10115", city: "Berlin", countryCode: "DE" },
  weightG: 1200,
  dimensions: { lengthMm: 300, widthMm: 200, heightMm: 100 },
  reason: "Ersatzteil zu Reklamation 4711",
  credentialId: "cred-gls-hh",
  warehouseId: HAMBURG_WAREHOUSE_ID,
};

const book = (token: string, body: unknown, key?: string) =>
  server.call("/api/shipping/manual-labels", { token, body, headers: key ? { "idempotency-key": key } : {} });
const bookings = async () => (await server.sim("/manual-labels", undefined, "GET")).body.data.bookings;

describe("labels without an order", () => {
  it("books with user and reason and answers 201 with a real PDF label beside success; a repeat of the key books nothing more", async () => {
    const token = await start();
    const first = await book(token, BODY, "key-1");
    expect(first.status).toBe(201);
    expect(first.body).toMatchObject({ success: true, id: "manual-label-1", reference: "ML-00001", trackingNumber: "GLS90000001", carrier: "gls" });
    const pdf = Buffer.from(first.body.labelBase64, "base64").toString("latin1");
    expect(pdf.startsWith("%PDF-")).toBe(true);
    expect(pdf).toContain("GLS90000001");

    const repeat = await book(token, BODY, "key-1");
    expect(repeat.body.trackingNumber).toBe("GLS90000001");
    expect(repeat.headers.get("idempotent-replayed")).toBe("true");
    expect(await bookings()).toEqual([
      expect.objectContaining({
        userId: PACKER_ID,
        reason: BODY.reason,
        carrierCode: "gls",
        credentialId: "cred-gls-hh",
        warehouseId: HAMBURG_WAREHOUSE_ID,
        weightG: 1200,
      }),
    ]);
  });

  it("the control makes the next booking come back without its label: booked, code and tracking number in the payload, once", async () => {
    const token = await start();
    await server.sim("/manual-labels/next-label-missing", {});
    const missing = await book(token, { ...BODY, reference: "R-1" });
    expect(missing.status).toBe(502);
    expect(missing.body).toMatchObject({ success: false, code: "MANUAL_LABEL_MISSING", payload: { trackingNumber: "GLS90000001" } });
    const next = await book(token, BODY);
    expect(next.status).toBe(201);
    expect((await bookings()).map((entry: { labelMissing: boolean; reference: string }) => [entry.reference, entry.labelMissing])).toEqual([
      ["R-1", true],
      ["ML-00002", false],
    ]);
  });

  it.each([
    ["DHL", { ...BODY, carrierCode: "DHL" }, "DHL bucht keine Labels ohne Auftrag."],
    ["no carrier", { ...BODY, carrierCode: "" }, "Versender wählen."],
    ["no recipient", { ...BODY, recipient: undefined }, "recipient fehlt."],
    ["no name", { ...BODY, recipient: { ...BODY.recipient, name: " " } }, "Empfängername ist erforderlich."],
    [
      "a country outside the EU",
      { ...BODY, recipient: { ...BODY.recipient, countryCode: "ch" } },
      "Nur EU-Ziele: Zollsendungen brauchen einen Auftrag mit Positionen und Handelsrechnung.",
    ],
    [
      "a country of three letters",
      { ...BODY, recipient: { ...BODY.recipient, countryCode: "DEU" } },
      "Land als ISO-Code mit zwei Buchstaben angeben (z. B. DE).",
    ],
    ["a broken e-mail", { ...BODY, recipient: { ...BODY.recipient, email: "a@b" } }, "E-Mail-Adresse ist ungültig."],
    ["weight 0", { ...BODY, weightG: 0 }, "Gewicht in Gramm angeben (mindestens 1 g)."],
    ["a fractional weight", { ...BODY, weightG: 1.5 }, "Gewicht in Gramm angeben (mindestens 1 g)."],
    ["weight 70 001 g", { ...BODY, weightG: 70_001 }, "Höchstens 70 kg je Paket."],
    ["two sides only", { ...BODY, dimensions: { lengthMm: 300, widthMm: 200 } }, "Maße vollständig in Millimetern angeben oder alle drei Felder leer lassen."],
    ["no reason", { ...BODY, reason: "  " }, "Grund angeben — jedes Label ohne Auftrag wird protokolliert."],
    ["a reference of 36 characters", { ...BODY, reference: "x".repeat(36) }, "Referenz darf höchstens 35 Zeichen haben."],
  ])("refuses %s and books nothing", async (_case, body, message) => {
    const token = await start();
    const answer = await book(token, body);
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject({ success: false, code: "VALIDATION_ERROR", error: message });
    expect(await bookings()).toEqual([]);
  });

  it.each([
    ["another carrier's account", { ...BODY, credentialId: "cred-pakajo-hh" }, 404, "CARRIER_CREDENTIAL_NOT_FOUND"],
    ["an unknown account", { ...BODY, credentialId: "cred-gls-xx" }, 404, "CARRIER_CREDENTIAL_NOT_FOUND"],
    ["an inactive account", { ...BODY, carrierCode: "ups", credentialId: "cred-ups-hh" }, 409, "CARRIER_CREDENTIAL_INACTIVE"],
    ["another tenant's or an unknown warehouse", { ...BODY, warehouseId: "wh-elsewhere" }, 404, "WAREHOUSE_NOT_FOUND"],
  ])("refuses %s and books nothing", async (_case, body, status, code) => {
    const token = await start();
    const answer = await book(token, body);
    expect(answer.status).toBe(status);
    expect(answer.body).toMatchObject({ success: false, code });
    expect(await bookings()).toEqual([]);
  });

  it("books 70 000 g without dimensions, account or warehouse, and only for a signed-in user", async () => {
    const token = await start();
    expect((await book("", BODY)).status).toBe(401);
    const heaviest = await book(token, { ...BODY, weightG: 70_000, dimensions: undefined, credentialId: undefined, warehouseId: undefined });
    expect(heaviest.status).toBe(201);
    expect((await bookings())[0]).toMatchObject({ weightG: 70_000, dimensions: null, credentialId: null, warehouseId: null });
  });
});
