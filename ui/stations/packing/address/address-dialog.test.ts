// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeServer, jsonResponse } from "../../../core/api/api.fixture.js";
import { closeAllModals } from "../../../core/kit/index.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime } from "../../../core/kit/lifetime.js";
import { openAddressDialog } from "./address-dialog.js";

const BERLIN = {
  first_name: "Erika",
  last_name: "Muster",
  address1: "Hauptstr 5",
  zip: "10115",
  city: "Berlin",
  country: "Deutschland",
  country_code: "",
  phone: "030 1234",
  province: "BE",
};
const BASE = "https://wms.example.test";

let leaks: LeakWatch;
beforeEach(() => {
  document.body.replaceChildren();
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    closeAllModals();
    await settle();
    expect(leaks.leftovers()).toEqual([]);
  } finally {
    leaks.stop();
  }
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const input = (name: string) => document.querySelector<HTMLInputElement>(`.address-form input[name="${name}"]`)!;
const noteOf = (name: string) => {
  const note = input(name).parentElement!.querySelector<HTMLElement>(".address-note")!;
  return note.hidden ? null : note.textContent;
};
const errorOf = (name: string) => input(name).parentElement!.querySelector(".field-error")?.textContent ?? null;
const button = (text: string) => [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === text)!;
const toastTexts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);
const requests = (server: ReturnType<typeof fakeServer>) => server.sent.map((request) => `${request.method} ${request.url.replace(BASE, "")}`);

function type(name: string, value: string): void {
  input(name).value = value;
  input(name).dispatchEvent(new Event("input", { bubbles: true }));
}

function open(shipping: object, { carrier = "dhl", billing = { phone: "040 999" } as object | null, server = fakeServer() } = {}) {
  const onSaved = vi.fn();
  openAddressDialog({ order: { id: "order-1", shipping_address: JSON.stringify(shipping), billing_address: billing }, carrier, onSaved, calls: server.api });
  return { server, onSaved };
}

describe("on opening", () => {
  it.each([
    ["a known country name fills the code", { ...BERLIN }, "DE", "✓ Land aus Name ergänzt: DE"],
    [
      "an unknown name stays visible with a warning",
      { ...BERLIN, country: "Narnia" },
      "Narnia",
      "⚠ Land nicht ermittelbar — bitte ISO-2 (z. B. DE) eintragen.",
    ],
    ["an existing code is kept without a note", { ...BERLIN, country_code: "jp", country: "Japan" }, "jp", null],
  ])("%s", (_case, address, field, note) => {
    open(address);
    expect([input("country_code").value, noteOf("country_code")]).toEqual([field, note]);
  });

  it("proposes the locker's Postnummer and the billing phone, each with a note", () => {
    open({ ...BERLIN, phone: "", address1: "Packstation 123", address2: "1234567", company: "Packstation 123" });
    expect([input("postnummer").value, noteOf("postnummer")]).toEqual(["1234567", "✓ Postnummer aus Adresse übernommen: 1234567 — bitte prüfen"]);
    expect([input("phone").value, noteOf("phone")]).toEqual(["040 999", "☎ Telefon aus Rechnungsadresse übernommen."]);
  });

  it("loads the full order for its billing phone when the list shape has none", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(200, { success: true, data: { id: "order-1", billing_address: { phone: "+49 40 1" } } }));
    open({ ...BERLIN, phone: "" }, { billing: null, server });
    await vi.waitFor(() => expect(input("phone").value).toBe("+49 40 1"));
    expect(requests(server)).toEqual(["GET /api/orders/order-1"]);
  });

  it("carries DHL's limits and required fields, other carriers' fields are free", () => {
    open(BERLIN);
    expect([input("first_name").maxLength, input("postnummer").maxLength, input("phone").maxLength, input("city").required]).toEqual([50, 10, 20, true]);
    closeAllModals();
    open(BERLIN, { carrier: "gls" });
    expect([input("phone").maxLength, input("city").required]).toEqual([-1, false]);
  });
});

describe("saving", () => {
  it("patches the whole address with the filled code, says so and hands it on", async () => {
    const { server, onSaved } = open(BERLIN);
    type("address1", "Hauptstraße 5");
    input("city").dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
    await vi.waitFor(() => expect(onSaved).toHaveBeenCalledOnce());
    const saved = { ...BERLIN, address1: "Hauptstraße 5", country_code: "DE", company: "", address2: "", postnummer: "", email: "" };
    expect(requests(server)).toEqual(["PATCH /api/orders/order-1"]);
    expect(server.lastJsonBody()).toEqual({ shipping_address: saved });
    expect(onSaved).toHaveBeenCalledWith(saved);
    expect(toastTexts()).toEqual(["AdresseLieferadresse gespeichert."]);
    expect(document.querySelector(".modal")).toBeNull();
  });

  it.each([
    ["a three-letter country", "dhl", { country_code: "AUT" }, "country_code", "Land „AUT“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen."],
    [
      "an unknown country name, also for a carrier without limits",
      "pakajo",
      { country_code: "Narnia" },
      "country_code",
      "Land „Narnia“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen.",
    ],
    ["a street over DHL's limit", "dhl", { address1: `${"x".repeat(51)} 5` }, "address1", "Straße darf für DHL höchstens 50 Zeichen haben."],
    [
      "a name over GLS's limit",
      "gls",
      { first_name: "x".repeat(25), last_name: "y".repeat(20) },
      "first_name",
      "Empfängername darf für GLS höchstens 40 Zeichen haben (ist 46).",
    ],
    ["an empty city for DHL", "dhl", { city: "" }, "city", "Ort ist erforderlich."],
  ])("refuses %s at the field and sends nothing", async (_case, carrier, change, field, message) => {
    const { server, onSaved } = open({ ...BERLIN, ...change }, { carrier });
    await settle();
    for (const [name, value] of Object.entries(change)) type(name, value);
    button("Speichern").click();
    await settle();
    expect(errorOf(field)).toBe(message);
    expect(document.activeElement).toBe(input(field));
    expect(server.sent).toEqual([]);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it("typing in either name field clears the name's error", async () => {
    open({ ...BERLIN, first_name: "x".repeat(25), last_name: "y".repeat(20) }, { carrier: "gls" });
    button("Speichern").click();
    await settle();
    expect(errorOf("first_name")).not.toBeNull();
    type("last_name", "Muster");
    expect(errorOf("first_name")).toBeNull();
  });

  it("a failed save keeps the dialog and what was typed", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(500, { success: false, error: "Datenbank nicht erreichbar" }));
    const { onSaved } = open(BERLIN, { server });
    type("city", "Berlin-Mitte");
    button("Speichern").click();
    await vi.waitFor(() => expect(toastTexts()).toEqual(["Adresse speichernDatenbank nicht erreichbar"]));
    expect([document.querySelector(".modal") !== null, input("city").value, onSaved.mock.calls.length]).toEqual([true, "Berlin-Mitte", 0]);
  });
});

describe("address check", () => {
  it("asks the address search and takes the suggestion over on request", async () => {
    const server = fakeServer();
    server.reply(
      jsonResponse(200, {
        success: true,
        data: {
          results: [{ lat: 52.5, lon: 13.4, address: { road: "Hauptstraße", house_number: "5", postcode: "10117", town: "Berlin", country_code: "de" } }],
        },
      }),
    );
    open(BERLIN, { server });
    button("🔍 Adresse prüfen").click();
    expect(document.querySelector(".address-check-status")?.textContent).toBe("Prüfe Adresse …");
    await vi.waitFor(() => expect(document.querySelector(".address-check-status")?.textContent).toBe("✓ Gefunden"));
    expect(requests(server)).toEqual(["GET /api/address?street=Hauptstr+5&city=Berlin&postalcode=10115&country=de&limit=3"]);
    expect(document.querySelector(".address-suggestion span")?.textContent).toBe("Hauptstraße 5, 10117 Berlin (DE)");
    button("Vorschlag übernehmen").click();
    expect(["address1", "zip", "city", "country_code"].map((name) => input(name).value)).toEqual(["Hauptstraße 5", "10117", "Berlin", "DE"]);
    expect(document.querySelector(".address-check-status")?.textContent).toBe("✓ Vorschlag übernommen");
  });

  it("says when nothing matched", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(200, { results: [] }));
    open(BERLIN, { server });
    button("🔍 Adresse prüfen").click();
    await vi.waitFor(() => expect(document.querySelector(".address-check-status")?.textContent).toBe("✗ Keine Übereinstimmung — bitte Adresse prüfen."));
  });
});

it("ends with its opener, the full-order request with it", async () => {
  const owner = createLifetime();
  let signal: AbortSignal | undefined;
  const calls = {
    order: vi.fn((_id: string, opts?: { signal?: AbortSignal }) => {
      signal = opts?.signal;
      return new Promise(() => {});
    }),
    updateOrder: vi.fn(),
    validateAddress: vi.fn(),
  };
  openAddressDialog({ order: { id: "order-1", shipping_address: { ...BERLIN, phone: "" } }, lifetime: owner, calls });
  owner.release();
  expect(document.querySelector(".modal")).toBeNull();
  expect(signal?.aborted).toBe(true);
});
