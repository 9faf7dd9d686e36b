// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeServer, jsonResponse } from "../../../core/api/api.fixture.js";
import { closeAllModals } from "../../../core/kit/index.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime } from "../../../core/kit/lifetime.js";
import type { OrderHold } from "../logic/queue-fact.js";
import { openHoldDialog } from "./hold-dialog.js";
import { openReleaseDialog } from "./release-dialog.js";

const ORDER = { id: "order-1", number: "#1042" };
const REASONS = [
  { code: "ADRESSE_PRUEFEN", label: "Adresse prüfen" },
  { code: "SONSTIGES", label: "Sonstiges" },
];
const HOLD: OrderHold = {
  id: "hold-1",
  orderId: "order-1",
  reasonCode: "ADRESSE_PRUEFEN",
  note: "Hausnummer fehlt",
  heldByUserId: "u-1",
  heldAt: "2027-03-01T09:30:00Z",
};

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
const dialog = () => document.querySelector<HTMLElement>(".modal");
const button = (text: string) => [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === text)!;
const errorLines = () => [...document.querySelectorAll(".modal .field-error")].map((line) => line.textContent);
const toastTexts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);
const bodyOf = (request: { body: BodyInit | null | undefined }) => JSON.parse(String(request.body));

function type(control: HTMLInputElement | HTMLSelectElement, value: string): void {
  control.value = value;
  control.dispatchEvent(new Event(control instanceof HTMLSelectElement ? "change" : "input", { bubbles: true }));
}

function pressEnter(target: Element): void {
  target.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
}

describe("release dialog", () => {
  function open(server = fakeServer(), onReleased = vi.fn()) {
    openReleaseDialog({ order: ORDER, hold: HOLD, reasons: REASONS, onReleased, calls: server.api });
    return { server, onReleased, note: document.querySelector<HTMLInputElement>(".release-note")! };
  }

  it("names the hold and focuses the required note", async () => {
    const { note } = open();
    await settle();
    expect(dialog()?.querySelector(".modal-title")?.textContent).toBe("Auftrag #1042 ist gesperrt");
    expect(dialog()?.querySelector(".hold-facts")?.textContent).toMatch(/^GrundAdresse prüfenNotizHausnummer fehltgesperrt 01\.03\.(20)?27/);
    expect(dialog()?.textContent).toContain("Solange die Sperre besteht, erzeugt Quarlon für diesen Auftrag kein Versandlabel.");
    expect(note.placeholder).toBe("Was wurde geklärt? (Pflicht für die Freigabe)");
    expect(document.activeElement).toBe(note);
  });

  it("refuses a blank note at the field and sends nothing", async () => {
    const { server, note } = open();
    type(note, "   ");
    button("Freigeben").click();
    await settle();
    expect(errorLines()).toEqual(["Bitte notieren, was geklärt wurde."]);
    expect(server.sent).toEqual([]);
    expect(dialog()).not.toBeNull();
  });

  it("Enter releases with the trimmed note, closes, says so and reloads the holds", async () => {
    const { server, onReleased, note } = open();
    type(note, "  Kunde hat Hausnummer genannt ");
    pressEnter(note);
    await vi.waitFor(() => expect(onReleased).toHaveBeenCalledOnce());
    expect(server.sent.map((r) => [r.method, r.url])).toEqual([["DELETE", "https://wms.example.test/api/orders/order-1/hold"]]);
    expect(bodyOf(server.sent[0])).toEqual({ note: "Kunde hat Hausnummer genannt" });
    expect(dialog()).toBeNull();
    expect(toastTexts()).toEqual(["Auftrag #1042 ist freigegeben."]);
  });

  it("a refusal keeps the dialog open with the server's message", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(409, { success: false, code: "ORDER_NOT_ON_HOLD", error: "Auftrag ist nicht gesperrt." }));
    const { onReleased, note } = open(server);
    type(note, "geklärt");
    button("Freigeben").click();
    await vi.waitFor(() => expect(toastTexts()).toEqual(["FreigabeAuftrag ist nicht gesperrt. (ORDER_NOT_ON_HOLD)"]));
    expect(dialog()).not.toBeNull();
    expect(onReleased).not.toHaveBeenCalled();
  });
});

describe("hold dialog", () => {
  function open(options: { presetReason?: string; presetNote?: string } = {}, server = fakeServer()) {
    const onHeld = vi.fn();
    openHoldDialog({ order: ORDER, reasons: REASONS, onHeld, calls: server.api, ...options });
    return {
      server,
      onHeld,
      reason: document.querySelector<HTMLSelectElement>(".hold-reason")!,
      note: document.querySelector<HTMLInputElement>(".hold-note")!,
    };
  }

  it("offers the server's reasons after the prompt and focuses the reason", async () => {
    const { reason } = open();
    await settle();
    expect(dialog()?.querySelector(".modal-title")?.textContent).toBe("Auftrag #1042 sperren");
    expect([...reason.options].map((option) => [option.value, option.textContent])).toEqual([
      ["", "Grund wählen …"],
      ["ADRESSE_PRUEFEN", "Adresse prüfen"],
      ["SONSTIGES", "Sonstiges"],
    ]);
    expect(document.activeElement).toBe(reason);
  });

  it.each([
    ["no reason", "", "", ["Bitte einen Sperrgrund wählen."], ".hold-reason"],
    ["„Sonstiges“ without a note", "SONSTIGES", "  ", ["Bei „Sonstiges“ ist eine Notiz nötig."], ".hold-note"],
  ])("%s is marked at its field and nothing is sent", async (_case, reasonCode, noteText, errors, invalid) => {
    const { server, reason, note } = open();
    await settle();
    type(reason, reasonCode);
    type(note, noteText);
    button("Sperren").click();
    await settle();
    expect(errorLines()).toEqual(errors);
    expect(document.querySelector(invalid)?.getAttribute("aria-invalid")).toBe("true");
    expect(document.activeElement).toBe(document.querySelector(invalid));
    expect(server.sent).toEqual([]);
  });

  it("a mark goes once the rule is met, also when the other field fixes it", async () => {
    const { reason, note } = open();
    type(reason, "SONSTIGES");
    button("Sperren").click();
    await settle();
    expect(errorLines()).toEqual(["Bei „Sonstiges“ ist eine Notiz nötig."]);
    type(reason, "ADRESSE_PRUEFEN");
    expect(errorLines()).toEqual([]);
    expect(note.hasAttribute("aria-invalid")).toBe(false);
  });

  it.each([
    ["preset from an address problem", { presetReason: "ADRESSE_PRUEFEN", presetNote: "PLZ fehlt" }, { reasonCode: "ADRESSE_PRUEFEN", note: "PLZ fehlt" }],
    ["without a note", { presetReason: "ADRESSE_PRUEFEN" }, { reasonCode: "ADRESSE_PRUEFEN" }],
  ])("posts the hold %s, closes and says so", async (_case, preset, body) => {
    const { server, onHeld, note } = open(preset);
    pressEnter(note);
    await vi.waitFor(() => expect(onHeld).toHaveBeenCalledOnce());
    expect(server.sent.map((r) => [r.method, r.url])).toEqual([["POST", "https://wms.example.test/api/orders/order-1/hold"]]);
    expect(bodyOf(server.sent[0])).toEqual(body);
    expect(dialog()).toBeNull();
    expect(toastTexts()).toEqual(["Auftrag #1042 ist gesperrt."]);
  });

  it("ends with its opener: the dialog closes and the request in flight is aborted", async () => {
    const owner = createLifetime();
    let signal: AbortSignal | undefined;
    const calls = {
      placeOrderHold: vi.fn((_id: string, _body: unknown, opts?: { signal?: AbortSignal }) => {
        signal = opts?.signal;
        return new Promise(() => {});
      }),
      releaseOrderHold: vi.fn(),
    };
    openHoldDialog({ order: ORDER, reasons: REASONS, presetReason: "ADRESSE_PRUEFEN", lifetime: owner, calls });
    button("Sperren").click();
    await settle();
    expect(calls.placeOrderHold).toHaveBeenCalledOnce();
    owner.release();
    expect(dialog()).toBeNull();
    expect(signal?.aborted).toBe(true);
  });
});
