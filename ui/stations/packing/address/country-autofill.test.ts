// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeServer, jsonResponse } from "../../../core/api/api.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import { autofillCountryOnOpen } from "./country-autofill.js";

let life: Lifetime;
beforeEach(() => {
  document.body.replaceChildren();
  life = createLifetime();
});
afterEach(() => life.release());

const toastTexts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);
const order = (address: object) => ({ id: "order-1", shipping_address: JSON.stringify(address) });

describe("country code when an order opens", () => {
  it("fills the code from the name at once and saves the whole address in the background", async () => {
    const server = fakeServer();
    const address = autofillCountryOnOpen(order({ city: "Wien", country: "Österreich" }), { lifetime: life, calls: server.api });
    expect(address).toEqual({ city: "Wien", country: "Österreich", country_code: "AT" });
    await vi.waitFor(() => expect(toastTexts()).toEqual(["Adresse✓ Land „AT“ aus Name ergänzt und in Quarlon gespeichert."]));
    expect(server.sent.map((request) => request.method)).toEqual(["PATCH"]);
    expect(server.lastJsonBody()).toEqual({ shipping_address: address });
  });

  it.each([
    ["an existing code", { country_code: "de", country: "Österreich" }],
    ["an unknown name", { country: "Narnia" }],
  ])("changes nothing with %s", (_case, address) => {
    const server = fakeServer();
    expect(autofillCountryOnOpen(order(address), { lifetime: life, calls: server.api })).toBeNull();
    expect(server.sent).toEqual([]);
  });

  it("a resumed order is saved silently, and a failed save only logs", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(500, { success: false, error: "kaputt" }));
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    try {
      expect(autofillCountryOnOpen(order({ country: "Deutschland" }), { lifetime: life, announce: false, calls: server.api })?.country_code).toBe("DE");
      await vi.waitFor(() => expect(warn).toHaveBeenCalledOnce());
      expect(toastTexts()).toEqual([]);
    } finally {
      warn.mockRestore();
    }
  });
});
