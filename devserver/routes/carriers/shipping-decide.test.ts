import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { demoId } from "../../data/ids.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
let token: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 }, crowdOrders: 0 });
  token = await server.signIn(DEMO_EMAILS.packer);
});

afterAll(async () => {
  await server.stop();
});

const decide = (body: unknown) => server.call("/api/tenant/shipping/decide", { token, method: "POST", body });
const flatBag = { laenge_cm: 35, breite_cm: 26, hoehe_cm: 1 };

describe("shipping decide", () => {
  it.each([
    ["domestic without weight", { land: "DE" }, "r3-inland-leicht", "dhl", "V62KP"],
    ["domestic at 1 000 g", { land: "de", gewicht_g: 1000 }, "r3-inland-leicht", "dhl", "V62KP"],
    ["domestic heavy", { land: "DE", gewicht_g: 1001 }, "r5-inland-schwer", "dhl", "V01PAK"],
    [
      "domestic light but over the Kleinpaket size",
      { land: "DE", gewicht_g: 800, laenge_cm: 40, breite_cm: 30, hoehe_cm: 10 },
      "r5-inland-schwer",
      "dhl",
      "V01PAK",
    ],
    ["a light bag at its flat size", { land: "DE", gewicht_g: 300, ...flatBag }, "r4-fenrik", "dhl", "V62WP"],
    ["a light bag without dimensions", { land: "DE", gewicht_g: 300 }, "r4-fenrik", "dhl", "V62KP"],
    ["express at home", { land: "DE", sendungsart: "express", gewicht_g: 300 }, "r1-express", "jumingo", "EXPRESS"],
    ["abroad", { land: "AT", gewicht_g: 300, ...flatBag }, "r2-ausland", "pakajo", "2"],
  ])("%s → %s", async (_case, body, ruleId, carrier, product) => {
    const answer = await decide(body);
    expect(answer.status).toBe(200);
    expect(answer.body.data).toMatchObject({ carrier_code: carrier, product, matchedRule: { id: ruleId } });
    expect(answer.body.data.trace.at(-1)).toEqual({ rule: ruleId, matched: true });
  });

  it("resolves the purchase value from the variants of the order's articles, an estimate for marketplace offers or without an order", async () => {
    const known = await decide({ land: "DE", order_id: demoId("order", 1) }); // a Shopify order with a tip line
    expect(known.body.data).toMatchObject({ procurementValueSource: "artikelstamm", procurementValueEstimated: false });
    const kaufland = await decide({ land: "DE", order_id: demoId("order", 19) });
    expect(kaufland.body.data).toMatchObject({ procurementValueSource: "artikelstamm", procurementValueEstimated: true });
    const unknown = await decide({ land: "DE", order_id: "no-such-order" });
    expect(unknown.body.data).toMatchObject({ procurementValueSource: null, procurementValueEstimated: true });
  });

  it.each([
    ["no land", { gewicht_g: 100 }, "land muss ein ISO-Ländercode (2 Buchstaben) sein."],
    ["a country name", { land: "Deutschland" }, "land muss ein ISO-Ländercode (2 Buchstaben) sein."],
    ["a weight of 0", { land: "DE", gewicht_g: 0 }, "gewicht_g muss eine Zahl über 0 sein."],
    ["two of three dimensions", { land: "DE", laenge_cm: 10, breite_cm: 10 }, "laenge_cm, breite_cm und hoehe_cm nur zusammen."],
    ["an unknown kind of shipment", { land: "DE", sendungsart: "overnight" }, "sendungsart muss standard oder express sein."],
  ])("refuses %s", async (_case, body, message) => {
    const answer = await decide(body);
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject({ success: false, code: "VALIDATION_ERROR", error: message });
  });
});
