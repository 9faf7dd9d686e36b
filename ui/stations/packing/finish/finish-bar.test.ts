// @vitest-environment happy-dom
// The finish bar mounted on a page with a scripted server: what it shows for the state of the
// order, the way to the label through the override dialog (handed to the label action once, which
// records it with its fallbacks as the label flow does),
// the Automatik window with "Stopp", the completion after the last scan, and nothing left
// running when the order's lifetime ends.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeServer, jsonResponse } from "../../../core/api/api.fixture.js";
import { closeAllModals } from "../../../core/kit/index.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import { session } from "../../../core/session/session-state.js";
import { deviceStore as store } from "../../../core/storage/device-store.js";
import { AUTO_SETTING_KEY, NO_REFERENCE_WARNING } from "../logic/auto-mode.js";
import { CARTON_PRESETS, type Carton } from "../logic/cartons.js";
import type { LineItem, OrderRecord } from "../logic/order-record.js";
import { recordEvent } from "../logic/pack-learn.js";
import { packLine, VARIANT_A, VARIANT_B } from "../logic/pack-lines.fixture.js";
import type { PackLine } from "../logic/pack-lines.js";
import { getPackReason } from "../logic/shipped-session.js";
import { uuid } from "../../../core/uuid.js";
import { mountFinishBar, type LabelRun } from "./finish-bar.js";
import { recordOverride } from "./override-record.js";
import type { FinishInputs } from "./finish-state.js";

const KARTON_M = CARTON_PRESETS.find((carton) => carton.id === "karton-m") as Carton;
const KARTON_S = CARTON_PRESETS.find((carton) => carton.id === "karton-s") as Carton;

let leaks: LeakWatch;
let orderNo = 0;

beforeEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
  session.user = { email: "packer@demo.quarlon.de", name: "Jonas Becker" };
  leaks = watchLeaks();
});

afterEach(async () => {
  try {
    for (const release of releases.splice(0)) release();
    closeAllModals();
    vi.useRealTimers();
    await settle();
    expect(leaks.leftovers()).toEqual([]);
  } finally {
    leaks.stop();
    session.user = null;
  }
});

const releases: Array<() => void> = [];
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function item(variantId: string, fields: Record<string, unknown> = {}): LineItem {
  return { id: `li-${variantId.slice(-2)}`, variant_id: variantId, title: `Artikel ${variantId.slice(-2)}`, quantity: 1, grams: 400, ...fields } as LineItem;
}

const PACKED = [packLine(item(VARIANT_A), { want: 2, packed: 2 })];
const COMPLETE: FinishInputs = {
  weightG: 1000,
  expectedG: 1000,
  online: true,
  hasLabel: false,
  material: KARTON_M,
  dimsMm: { lengthMm: 300, widthMm: 200, heightMm: 150 },
};

interface Setup {
  lines?: PackLine[];
  inputs?: Partial<FinishInputs>;
  country?: string;
  readOnly?: boolean;
  server?: ReturnType<typeof fakeServer>;
  orderId?: string;
}

function mount(setup: Setup = {}) {
  const lifetime: Lifetime = createLifetime();
  releases.push(lifetime.release);
  const order = {
    id: setup.orderId ?? `order-${++orderNo}`,
    order_number: "#1042",
    shipping_address: { name: "Ada", address1: "Weg 1", zip: "10115", city: "Berlin", country_code: setup.country ?? "DE" },
    line_items: [],
  } as unknown as OrderRecord;
  let lines = setup.lines ?? PACKED;
  let inputs: FinishInputs = { ...COMPLETE, ...setup.inputs };
  const listeners: Array<() => void> = [];
  const runs: LabelRun[] = [];
  const server = setup.server ?? fakeServer();
  const barHost = document.body.appendChild(document.createElement("div"));
  const stepHost = document.body.appendChild(document.createElement("div"));
  const bar = mountFinishBar(barHost, stepHost, {
    lifetime,
    order,
    readOnly: setup.readOnly ?? false,
    lines: () => lines,
    onLinesChange: (listener) => listeners.push(listener),
    inputs: () => inputs,
    onLabel({ automatic, override }) {
      runs.push({ automatic });
      // The label action records the override once the label exists.
      if (override) void recordOverride(order, override.points, override.choice, { calls: server.api, session, newKey: uuid, now: () => new Date() });
    },
  });
  return {
    bar,
    lifetime,
    order,
    runs,
    server,
    barHost,
    stepHost,
    setInputs(patch: Partial<FinishInputs>) {
      inputs = { ...inputs, ...patch };
      bar.refresh();
    },
    setLines(next: PackLine[]) {
      lines = next;
      for (const listener of listeners) listener();
    },
  };
}

/** Pack learning that makes PACKED with KARTON_M and 1 000 g a complete reference. */
function learnReference(cartonId = KARTON_M.id): void {
  const input = { items: [{ variantId: VARIANT_A, qty: 2 }], cartonPresetId: cartonId, lengthMm: 300, widthMm: 200, heightMm: 150, weightG: 1000 };
  recordEvent(store, null, input, "event-1", new Date("2027-03-01T09:00:00Z"));
}

const text = (selector: string) => document.querySelector(selector)?.textContent ?? null;
const labelButton = () => document.querySelector<HTMLButtonElement>(".finish-label-button")!;
const dialog = () => document.querySelector<HTMLElement>(".modal");
const modalButton = (label: string) => [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === label)!;
const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);
const steps = () =>
  [...document.querySelectorAll<HTMLElement>(".pack-step")].map((step) => `${step.querySelector(".pack-step-mark")?.textContent} ${step.dataset.state}`);
const pending = () => document.querySelector<HTMLElement>(".finish-auto-pending")!;
const bodyOf = (request: { body: BodyInit | null | undefined }) => JSON.parse(String(request.body));
const route = (request: { method: string; url: string }) => `${request.method} ${new URL(request.url).pathname}`;

function pressKey(target: Element, key: string): void {
  target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
}

describe("what the bar shows", () => {
  const unpacked = [packLine(item(VARIANT_A), { want: 2, packed: 1 }), packLine(item(VARIANT_B), { want: 1, packed: 0 })];
  const noWeight = (variantId: string) => item(variantId, { grams: null });

  it.each([
    {
      case: "units open",
      setup: { lines: unpacked },
      blocker: "Noch 2 Artikel offen",
      hard: "true",
      button: "⎙ Label erstellen & abschließen",
      enabled: false,
      count: "1 von 3 Artikeln gepackt",
      sub: "Scanfeld ist aktiv — einfach scannen",
      steps: ["1 active", "2 todo", "3 todo"],
    },
    {
      case: "offline with units open",
      setup: { lines: unpacked, inputs: { online: false } },
      blocker: "Offline — Label erst wieder mit Netz",
      hard: "true",
      button: "⎙ Label erstellen & abschließen",
      enabled: false,
      count: "1 von 3 Artikeln gepackt",
      sub: "Scanfeld ist aktiv — einfach scannen",
      steps: ["1 active", "2 todo", "3 todo"],
    },
    {
      case: "weighed 25 % over the expected weight",
      setup: { inputs: { weightG: 1250 } },
      blocker: "Gewicht weicht 25 % vom Soll ab (1250 g statt 1000 g)",
      hard: "false",
      button: "⚠ Trotz offener Punkte abschließen",
      enabled: true,
      count: "2 von 2 Artikeln gepackt",
      sub: "Offene Punkte — Abschluss nur mit Begründung",
      steps: ["✓ done", "2 active", "3 todo"],
    },
    {
      case: "a third country with two lines without unit weight",
      setup: { country: "CH", lines: [packLine(noWeight(VARIANT_A), { packed: 1 }), packLine(noWeight(VARIANT_B), { packed: 1 })] },
      blocker: "Zoll: Positionsgewicht fehlt bei 2 Positionen",
      hard: "false",
      button: "⚠ Trotz offener Punkte abschließen",
      enabled: true,
      count: "2 von 2 Artikeln gepackt",
      sub: "Offene Punkte — Abschluss nur mit Begründung",
      steps: ["✓ done", "2 active", "3 todo"],
    },
    {
      case: "19 % over: within the tolerance",
      setup: { inputs: { weightG: 1190 } },
      blocker: null,
      hard: "false",
      button: "⎙ Label erstellen & abschließen",
      enabled: true,
      count: "2 von 2 Artikeln gepackt",
      sub: "Alles vollständig",
      steps: ["✓ done", "✓ done", "3 active"],
    },
    {
      // Without a scale nothing is open, but the label still wants a weight.
      case: "no weight and no scale",
      setup: { inputs: { weightG: null } },
      blocker: null,
      hard: "false",
      button: "⎙ Label erstellen & abschließen",
      enabled: false,
      count: "2 von 2 Artikeln gepackt",
      sub: "Alles vollständig",
      steps: ["✓ done", "2 active", "3 todo"],
    },
  ])("$case", ({ setup, blocker, hard, button, enabled, count, sub, steps: expectedSteps }) => {
    mount(setup);
    const shown = document.querySelector<HTMLElement>(".finish-blocker")!;
    expect(shown.hidden ? null : shown.textContent).toBe(blocker);
    expect(shown.dataset.hard).toBe(hard);
    expect(labelButton().textContent).toBe(button);
    expect(labelButton().classList.contains("is-warning")).toBe(button.startsWith("⚠"));
    expect(labelButton().disabled).toBe(!enabled);
    expect(text(".finish-count")).toBe(count);
    expect(text(".finish-subline")).toBe(sub);
    expect(steps()).toEqual(expectedSteps);
  });

  it("follows the lines and inputs as they change, and hides after the label and in read-only mode", () => {
    const view = mount({ lines: [packLine(item(VARIANT_A), { want: 2, packed: 0 })] });
    expect(text(".finish-ring-pct")).toBe("0%");
    expect(document.querySelector(".finish-ring-arc")?.getAttribute("stroke-dashoffset")).toBe("107");
    view.setLines([packLine(item(VARIANT_A), { want: 2, packed: 1 })]);
    expect(text(".finish-ring-pct")).toBe("50%");
    expect(document.querySelector(".finish-ring-arc")?.getAttribute("stroke-dashoffset")).toBe("54");
    view.setInputs({ hasLabel: true });
    expect(document.querySelector<HTMLElement>(".finish-bar")!.hidden).toBe(true);
    expect(steps()).toEqual(["✓ done", "✓ done", "✓ done"]);

    document.body.replaceChildren();
    mount({ readOnly: true });
    expect(document.querySelector<HTMLElement>(".finish-bar")!.hidden).toBe(true);
    expect(document.querySelector<HTMLElement>(".pack-steps")!.hidden).toBe(true);
  });

  it("names the keys of the pack view beside the steps", () => {
    mount();
    expect(text(".pack-key-hints")).toBe("F2 nächster Auftrag  Enter abschließen, wenn vollständig");
    expect([...document.querySelectorAll(".pack-step-label")].map((label) => label.textContent)).toEqual([
      "Artikel packen",
      "Paket & Versandweg",
      "Label drucken",
    ]);
  });
});

describe("the way to the label", () => {
  it("runs the label at once when nothing is open, and refuses with the hard reason while units are open", () => {
    const view = mount();
    view.bar.requestLabel();
    expect(view.runs).toEqual([{ automatic: false }]);
    expect(dialog()).toBeNull();

    document.body.replaceChildren();
    const open = mount({ lines: [packLine(item(VARIANT_A), { want: 2, packed: 1 })] });
    open.bar.requestLabel();
    expect(open.runs).toEqual([]);
    expect(toasts()).toEqual(["LabelNoch 1 Artikel offen"]);
  });

  it("asks for the reason of an override with every open point, records it once however often it is confirmed, then runs the label", async () => {
    const server = fakeServer();
    const view = mount({ server, country: "CH", lines: [packLine(item(VARIANT_A, { grams: null }), { packed: 1 })], inputs: { weightG: 1250 } });
    labelButton().click();
    await settle();
    expect(dialog()?.querySelector(".modal-title")?.textContent).toBe("Trotz offener Punkte abschließen");
    expect([...dialog()!.querySelectorAll(".override-points li")].map((li) => li.textContent)).toEqual([
      "Gewicht weicht 25 % vom Soll ab (1250 g statt 1000 g)",
      "Zoll: Positionsgewicht fehlt bei 1 Position",
    ]);
    expect(text(".override-hint")).toBe("Betrifft ein Zolldokument: zusätzlich wird ein Problemfall angelegt, damit die Nacharbeit nicht verloren geht.");
    const reason = dialog()!.querySelector<HTMLSelectElement>(".override-reason")!;
    const note = dialog()!.querySelector<HTMLInputElement>(".override-note")!;
    expect(reason.value).toBe("Kunde wartet — Versandschluss läuft ab");
    expect(reason.labels?.[0]?.textContent).toBe("Grund");
    expect(note.labels?.[0]?.textContent).toBe("Notiz (optional)");
    expect(note.placeholder).toBe("Was genau fehlt und wer holt es nach?");
    expect(document.activeElement).toBe(reason);

    reason.value = "Drucker oder Waage gerade nicht verfügbar";
    note.value = "  Waage wird getauscht ";
    const confirm = modalButton("Abschließen und protokollieren");
    pressKey(note, "Enter");
    confirm.click();
    // The second Enter reaches the pack view while the record is on its way.
    view.bar.requestLabel();
    labelButton().click();
    await vi.waitFor(() => expect(view.runs).toEqual([{ automatic: false }]));
    expect(dialog()).toBeNull();

    // A customs point is also filed as an issue, so the follow-up is not lost.
    await vi.waitFor(() => expect(server.sent).toHaveLength(2));
    expect(server.sent.map(route)).toEqual(["POST /api/orders/" + view.order.id + "/pack-overrides", "POST /api/tenant/issues"]);
    expect(bodyOf(server.sent[0])).toEqual({
      points: [
        { code: "weight-deviation", label: "Gewicht weicht 25 % vom Soll ab (1250 g statt 1000 g)" },
        { code: "customs-weight", label: "Zoll: Positionsgewicht fehlt bei 1 Position", customs: true },
      ],
      reason: "Drucker oder Waage gerade nicht verfügbar",
      note: "Waage wird getauscht",
    });
    expect(bodyOf(server.sent[1])).toMatchObject({ orderId: view.order.id, category: "SONSTIGES", severity: "HIGH" });
    const keys = server.sent.map((request) => request.headers.get("Idempotency-Key"));
    expect(new Set(keys).size).toBe(2);
    expect(keys.every(Boolean)).toBe(true);
    expect(labelButton().disabled).toBe(false);
  });

  it("going back records nothing and runs no label", async () => {
    const server = fakeServer();
    const view = mount({ server, inputs: { weightG: 1250 } });
    view.bar.requestLabel();
    await settle();
    pressKey(document.activeElement!, "Escape");
    await settle();
    expect(dialog()).toBeNull();
    view.bar.requestLabel();
    await settle();
    modalButton("Zurück und erledigen").click();
    await settle();
    expect(server.sent).toEqual([]);
    expect(view.runs).toEqual([]);
  });

  it("an override record whose answer never arrived is not sent again: the protocol goes to the order note instead", async () => {
    const server = fakeServer();
    server.reply(new Error("Zeitüberschreitung: keine Antwort"), jsonResponse(200, { success: true, data: {} }));
    const view = mount({ server, inputs: { weightG: 1250 } });
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    view.bar.requestLabel();
    await settle();
    expect(text(".override-hint")).toBe("Nichts hält dich auf — die Entscheidung wird aber am Auftrag festgehalten.");
    modalButton("Abschließen und protokollieren").click();
    await vi.waitFor(() => expect(view.runs).toHaveLength(1));
    await vi.waitFor(() => expect(server.sent).toHaveLength(2));
    warn.mockRestore();

    expect(server.sent.map(route)).toEqual([`POST /api/orders/${view.order.id}/pack-overrides`, `PATCH /api/orders/${view.order.id}`]);
    const [entry] = bodyOf(server.sent[1]).note_attributes;
    expect(entry.name).toBe("pack_override");
    expect(entry.value).toMatch(
      /^Abschluss trotz offener Punkte: Gewicht weicht 25 % vom Soll ab \(1250 g statt 1000 g\) · Grund: Kunde wartet — Versandschluss läuft ab · packer@demo\.quarlon\.de · \d{4}-\d\d-\d\dT/,
    );
  });

  it("when neither record, note nor issue is taken, the session keeps the protocol", async () => {
    const server = fakeServer();
    const refused = () => jsonResponse(403, { success: false, code: "FORBIDDEN", error: "Nein." });
    server.reply(refused(), refused(), refused());
    const view = mount({ server, inputs: { weightG: 1250 } });
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    view.bar.requestLabel();
    await settle();
    modalButton("Abschließen und protokollieren").click();
    await vi.waitFor(() => expect(view.runs).toHaveLength(1));
    await vi.waitFor(() => expect(server.sent).toHaveLength(3));
    warn.mockRestore();
    await vi.waitFor(() => expect(getPackReason(view.order.id)?.reason).toMatch(/^Abschluss trotz offener Punkte: Gewicht weicht 25 %/));
  });
});

describe("Automatik", () => {
  function enable(): void {
    store.set(AUTO_SETTING_KEY, "1");
  }

  it("runs the label 1.5 s after everything is scanned, weighed and chosen, once", () => {
    vi.useFakeTimers();
    enable();
    learnReference();
    const view = mount();
    expect(pending().hidden).toBe(false);
    expect(pending().textContent).toBe("Label läuft gleich von selbst …Stopp");
    vi.advanceTimersByTime(1499);
    expect(view.runs).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(view.runs).toEqual([{ automatic: true }]);
    expect(pending().hidden).toBe(true);
    // The label did not come (no answer, an error): the order is finished by hand, never retried.
    view.bar.refresh();
    vi.advanceTimersByTime(5000);
    expect(view.runs).toHaveLength(1);
  });

  it("Stopp holds this order, also when it is drawn again, but not the next one", () => {
    vi.useFakeTimers();
    enable();
    learnReference();
    const view = mount({ orderId: "order-stopped" });
    document.querySelector<HTMLButtonElement>(".finish-auto-stop")!.click();
    vi.advanceTimersByTime(3000);
    expect(view.runs).toEqual([]);
    expect(pending().hidden).toBe(true);
    view.lifetime.release();

    const again = mount({ orderId: "order-stopped" });
    vi.advanceTimersByTime(3000);
    expect(again.runs).toEqual([]);
    again.lifetime.release();

    const next = mount();
    vi.advanceTimersByTime(1500);
    expect(next.runs).toEqual([{ automatic: true }]);
  });

  it("a change back within the window cancels it; a carton other than the learned one never starts it", () => {
    vi.useFakeTimers();
    enable();
    learnReference();
    const view = mount();
    vi.advanceTimersByTime(1000);
    view.setLines([packLine(item(VARIANT_A), { want: 2, packed: 1 })]);
    expect(pending().hidden).toBe(true);
    vi.advanceTimersByTime(3000);
    expect(view.runs).toEqual([]);

    view.setInputs({ material: KARTON_S });
    view.setLines(PACKED);
    vi.advanceTimersByTime(3000);
    expect(pending().hidden).toBe(true);
    expect(view.runs).toEqual([]);
  });

  it("is off by default and stored per device when switched on", () => {
    vi.useFakeTimers();
    learnReference();
    const view = mount();
    vi.advanceTimersByTime(3000);
    expect(view.runs).toEqual([]);
    const toggle = document.querySelector<HTMLInputElement>(".finish-auto-check")!;
    toggle.click();
    expect(store.get(AUTO_SETTING_KEY)).toBe("1");
    vi.advanceTimersByTime(1500);
    expect(view.runs).toEqual([{ automatic: true }]);
  });

  it("ends with the order: no window, timer or listener outlives the lifetime", () => {
    vi.useFakeTimers();
    enable();
    learnReference();
    const view = mount();
    expect(pending().hidden).toBe(false);
    view.lifetime.release();
    vi.advanceTimersByTime(3000);
    expect(view.runs).toEqual([]);
    expect(view.barHost.children).toHaveLength(0);
    expect(view.stepHost.children).toHaveLength(0);
  });
});

describe("completion after the last scan", () => {
  it("runs the label as automatic run with a complete packing reference, also with Automatik off", () => {
    learnReference();
    const view = mount();
    view.bar.completeAfterScan();
    expect(view.runs).toEqual([{ automatic: true }]);
  });

  it("without a complete reference it warns and leaves the label to the packer", () => {
    const view = mount();
    view.bar.completeAfterScan();
    expect(view.runs).toEqual([]);
    expect(toasts()).toEqual([NO_REFERENCE_WARNING.title + NO_REFERENCE_WARNING.text]);
  });

  it("offline it halts with the reason instead of trying", () => {
    learnReference();
    const view = mount({ inputs: { online: false } });
    view.bar.completeAfterScan();
    expect(view.runs).toEqual([]);
    expect(toasts()).toEqual(["LabelAutomatischer Abschluss angehalten — Verbindung und Versanddaten prüfen."]);
  });

  it("never overrides an open point", () => {
    learnReference();
    const view = mount({ inputs: { weightG: 1300, expectedG: 1000 } });
    view.bar.completeAfterScan();
    expect(view.runs).toEqual([]);
    expect(dialog()).toBeNull();
  });
});
