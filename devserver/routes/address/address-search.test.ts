import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
let token: string;
beforeEach(async () => {
  server = await startTestServer();
  token = await server.signIn(DEMO_EMAILS.packer);
});
afterEach(() => server.stop());

const search = async (params: Record<string, string>) => {
  const answer = await server.call(`/api/address?${new URLSearchParams({ limit: "3", ...params })}`, { token });
  expect(answer.status).toBe(200);
  return answer.body.data.results as Array<{ lat: string; lon: string; address: Record<string, string> }>;
};

describe("GET /api/address", () => {
  it.each([
    ["a typo in the city, postcode right", { street: "Hauptstr. 77", city: "Heidelbreg", postalcode: "69117", country: "de" }],
    ["a wrong postcode, city right", { street: "hauptstrasse 77", city: "heidelberg", postalcode: "69000", country: "de" }],
  ])("finds a known place by its road with %s, in the place's own spelling", async (_case, params) => {
    const [first] = await search(params);
    expect(first.address).toEqual({ road: "Hauptstraße", house_number: "77", postcode: "69117", city: "Heidelberg", country_code: "de" });
    expect(Number(first.lat)).not.toBeNaN();
  });

  it.each([
    ["an unknown road", { street: "Nirgendweg 1", city: "Heidelberg", postalcode: "69117", country: "de" }],
    ["a road without postcode or city", { street: "Hauptstraße 77", city: "", postalcode: "", country: "de" }],
    ["another country", { street: "Hauptstraße 77", city: "Heidelberg", postalcode: "69117", country: "at" }],
  ])("answers no result for %s", async (_case, params) => {
    expect(await search(params)).toEqual([]);
  });

  it("needs a tenant session", async () => {
    expect((await server.call("/api/address?street=Hauptstra%C3%9Fe&city=Heidelberg")).status).toBe(401);
  });
});
