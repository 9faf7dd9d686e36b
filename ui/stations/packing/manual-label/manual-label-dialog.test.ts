// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeServer, jsonResponse } from "../../../core/api/api.fixture.js";
import { closeAllModals } from "../../../core/kit/index.js";
import type { ManualLabelCalls } from "./manual-label-calls.js";
import { manualLabelCard, NO_MANUAL_CARRIER_TEXT } from "./manual-label-card.js";
import { ALREADY_BOOKED_TEXT, BOOK_BUTTON_TEXT, MAYBE_BOOKED_TEXT, MAYBE_BOOKED_WARNING, openManualLabelDialog } from "./manual-label-dialog.js";
import { createLifetime } from "../../../core/kit/lifetime.js";

const OPTIONS = [{ credentialId: "cred-gls", carrierCode: "gls", title: "GLS Hamburg" }];
const BOOKED = { success: true, id: "ml-1", reference: "ML-1", trackingNumber: "GLS900", carrier: "gls", labelBase64: "JVBERi0xLjQ=" };

beforeEach(() => {
  document.body.replaceChildren();
  vi.spyOn(console, "warn").mockImplementation(() => {}); // the client logs failed requests
});
afterEach(() => {
  closeAllModals();
  vi.restoreAllMocks();
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const dialog = () => document.querySelector<HTMLElement>(".modal");
const bookButton = () => [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === BOOK_BUTTON_TEXT)!;
const problems = () => [...document.querySelectorAll(".manual-label-problems li")].map((line) => line.textContent);
const outcome = () => [...document.querySelectorAll(".manual-label-outcome div")].map((line) => line.textContent);
const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);
const field = (name: string) => document.querySelector<HTMLInputElement | HTMLSelectElement>(`.modal [name="${name}"]`)!;

function fill(values: Record<string, string>): void {
  for (const [name, value] of Object.entries(values)) field(name).value = value;
}

const VALID = { carrierCode: "cred-gls", name: "Erika Muster", street: "Hauptstraße", postalCode: "10115", city: "Berlin", weightG: "1200", reason: "Muster" };

function open() {
  const server = fakeServer();
  let keys = 0;
  const calls: ManualLabelCalls = {
    loadAccounts: vi.fn(),
    carrierStates: vi.fn(),
    book: (body, idempotencyKey) => server.api.createManualLabel({ ...body }, { idempotencyKey }),
    print: vi.fn(async () => true),
    newKey: () => `key-${++keys}`,
  };
  openManualLabelDialog({ options: OPTIONS, warehouseId: "wh-1", calls });
  const posts = () => server.sent.filter((request) => request.url.endsWith("/api/shipping/manual-labels"));
  return { server, calls, posts, keysOf: () => posts().map((request) => request.headers.get("Idempotency-Key")) };
}

async function clickBook(): Promise<void> {
  bookButton().click();
  await settle();
  await settle();
}

describe("label without an order", () => {
  it("lists every problem of the form and sends nothing", async () => {
    const { posts } = open();
    fill({ countryCode: "ch", lengthMm: "300" });
    await clickBook();
    expect(problems()).toEqual([
      "Versender wählen.",
      "Empfängername ist erforderlich.",
      "Straße ist erforderlich.",
      "PLZ ist erforderlich.",
      "Ort ist erforderlich.",
      "Nur EU-Ziele: Zollsendungen brauchen einen Auftrag mit Positionen und Handelsrechnung.",
      "Gewicht in Gramm angeben (mindestens 1 g).",
      "Maße vollständig in Millimetern angeben oder alle drei Felder leer lassen.",
      "Grund angeben — jedes Label ohne Auftrag wird protokolliert.",
    ]);
    expect(field("name").getAttribute("aria-invalid")).toBe("true");
    expect(field("widthMm").getAttribute("aria-invalid")).toBe("true");
    expect(posts()).toHaveLength(0);
  });

  it("books once with a key, closes, toasts and prints without return label", async () => {
    const { server, calls, posts, keysOf } = open();
    server.reply(jsonResponse(201, BOOKED));
    fill(VALID);
    bookButton().click();
    bookButton().click(); // a second click while the booking runs
    await settle();
    await settle();
    expect(posts()).toHaveLength(1);
    expect(keysOf()).toEqual(["key-1"]);
    expect(JSON.parse(String(posts()[0].body))).toMatchObject({
      carrierCode: "gls",
      credentialId: "cred-gls",
      warehouseId: "wh-1",
      weightG: 1200,
      reason: "Muster",
    });
    expect(dialog()).toBeNull();
    expect(toasts()).toContain("Label ohne AuftragLabel gebucht · GLS900");
    expect(calls.print).toHaveBeenCalledWith(expect.objectContaining({ trackingNumber: "GLS900", labelBase64: "JVBERi0xLjQ=" }));
  });

  it.each([
    ["the connection dropped", () => new TypeError("Failed to fetch"), [MAYBE_BOOKED_TEXT], MAYBE_BOOKED_WARNING],
    [
      "a server error",
      () => jsonResponse(500, { success: false, error: "Interner Serverfehler.", code: "INTERNAL_ERROR" }),
      [MAYBE_BOOKED_TEXT],
      MAYBE_BOOKED_WARNING,
    ],
    [
      "booked without label",
      () => jsonResponse(502, { success: false, error: "Kein Label geliefert.", code: "MANUAL_LABEL_MISSING", payload: { trackingNumber: "GLS901" } }),
      ["Kein Label geliefert. (MANUAL_LABEL_MISSING)", "Sendungsnummer: GLS901"],
      ALREADY_BOOKED_TEXT,
    ],
    [
      "a success without label",
      () => jsonResponse(201, { ...BOOKED, labelBase64: "" }),
      ["Sendung gebucht, aber kein Label erhalten.", "Sendungsnummer: GLS900"],
      ALREADY_BOOKED_TEXT,
    ],
  ])("%s: the dialog stays open and locked, a further click only warns", async (_case, reply, shown, warning) => {
    const { server, posts, calls } = open();
    server.reply(reply());
    fill(VALID);
    await clickBook();
    expect(outcome()).toEqual(shown);
    expect(dialog()).not.toBeNull();
    expect(bookButton().disabled).toBe(false);

    server.reply(jsonResponse(201, BOOKED));
    await clickBook();
    expect(posts()).toHaveLength(1);
    expect(toasts().some((text) => text.includes(warning))).toBe(true);
    expect(calls.print).not.toHaveBeenCalled();
  });

  it("a refusal unlocks: the corrected booking goes out with a key of its own", async () => {
    const { server, posts, keysOf } = open();
    server.reply(jsonResponse(400, { success: false, error: "PLZ passt nicht zum Ort.", code: "VALIDATION_ERROR" }), jsonResponse(201, BOOKED));
    fill(VALID);
    await clickBook();
    expect(outcome()).toEqual(["PLZ passt nicht zum Ort. (VALIDATION_ERROR)"]);
    fill({ postalCode: "20095", city: "Hamburg" });
    await clickBook();
    expect(posts()).toHaveLength(2);
    expect(keysOf()).toEqual(["key-1", "key-2"]);
    expect(dialog()).toBeNull();
  });
});

describe("start-view card", () => {
  function card(accounts: unknown[] | Error, states: Record<string, string> = {}) {
    const calls: ManualLabelCalls = {
      loadAccounts: vi.fn(async () => {
        if (accounts instanceof Error) throw accounts;
        return accounts as never;
      }),
      carrierStates: vi.fn(async () => states),
      book: vi.fn(),
      print: vi.fn(),
      newKey: () => "k",
    };
    const life = createLifetime();
    const element = manualLabelCard(life, { warehouseId: "wh-1" }, calls);
    document.body.append(element);
    return { calls, life, open: element.querySelector("button")! };
  }

  it("loads the accounts once per mount and offers only carriers that may book", async () => {
    const { calls, open } = card(
      [
        { id: "dhl", carrierCode: "dhl", title: "" },
        { id: "cred-gls", carrierCode: "gls", title: "GLS Hamburg", isActive: true },
        { id: "cred-ups", carrierCode: "ups", title: "UPS", isActive: false },
        { id: "cred-pak", carrierCode: "pakajo", title: "Pakajo", isActive: true },
      ],
      { pakajo: "down" },
    );
    open.click();
    await settle();
    await settle();
    expect([...field("carrierCode").querySelectorAll("option")].map((option) => option.textContent)).toEqual(["Versender wählen …", "GLS · GLS Hamburg"]);
    closeAllModals();
    open.click();
    await settle();
    await settle();
    expect(calls.loadAccounts).toHaveBeenCalledTimes(1);
    expect(calls.carrierStates).toHaveBeenCalledTimes(2);
  });

  it("warns without a carrier that may book, and asks again after a failed load", async () => {
    const none = card([{ id: "dhl", carrierCode: "dhl", title: "" }]);
    none.open.click();
    await settle();
    expect(dialog()).toBeNull();
    expect(toasts()).toContain(`Label ohne Auftrag${NO_MANUAL_CARRIER_TEXT}`);

    const failing = card(new Error("Lager-ID für Carrier-Zugangsdaten fehlt."));
    failing.open.click();
    await settle();
    failing.open.click();
    await settle();
    expect(failing.calls.loadAccounts).toHaveBeenCalledTimes(2);
    expect(dialog()).toBeNull();
  });
});
