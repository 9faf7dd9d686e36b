// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import { createLabelStore, LABEL_TTL_MS } from "../../../devices/labels/label-store.js";
import { LAST_LABEL_KEY, lastLabelCard, NOT_IN_ARCHIVE_TEXT, rememberLastLabel, type LastLabelDeps } from "./last-label-card.js";

const PDF = "JVBERi0xLjQK";
const AT = Date.parse("2027-03-01T09:30:00Z");

function memoryStore() {
  const values = new Map<string, unknown>();
  return { getJson: (key: string) => values.get(key) ?? null, setJson: (key: string, value: unknown) => void values.set(key, value) };
}

let life: Lifetime;
beforeEach(() => {
  document.body.replaceChildren();
  life = createLifetime();
});
afterEach(() => life.release());

function mount(deps: LastLabelDeps) {
  const card = lastLabelCard(life, deps);
  document.body.append(card);
  return { card, button: card.querySelector("button")!, line: card.querySelector(".last-label-line")!.textContent };
}

const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => [toast.className.replace("toast toast-", ""), toast.textContent]);

describe("the card 'Letztes Label erneut drucken'", () => {
  it("without a label of this station says so and cannot be pressed", () => {
    const { button, line } = mount({ store: memoryStore(), loadLabel: vi.fn(), print: vi.fn() });
    expect(line).toBe("Noch kein Label an dieser Station erzeugt.");
    expect(button.disabled).toBe(true);
  });

  it("reprints the stored label without return label, for the same order and tracking", async () => {
    const store = memoryStore();
    rememberLastLabel({ orderId: "o-1", number: "#1042", trackingNumber: "00340434", at: AT }, store);
    const labels = createLabelStore({ host: () => null, store: memoryStore(), now: () => AT });
    await labels.persistLabel("o-1", { trackingNumber: "00340434", labelBase64: PDF, labelMime: "application/pdf", format: "pdf", returnLabelBase64: "RET" });
    const print = vi.fn(async () => true);
    const { button, line } = mount({ store, loadLabel: labels.getPersistedLabel, print });
    expect(line).toMatch(/^Auftrag #1042 · 00340434 · 01\.03\.27, \d\d:30$/);
    button.click();
    await vi.waitFor(() => expect(print).toHaveBeenCalledOnce());
    expect(print).toHaveBeenCalledWith(
      expect.objectContaining({
        automatic: false,
        includeReturnLabel: false,
        shipment: expect.objectContaining({ trackingNumber: "00340434", labelBase64: PDF, returnLabelBase64: null }),
      }),
    );
  });

  it("after the label store expired: 'nicht mehr im Archiv', nothing printed", async () => {
    const store = memoryStore();
    store.setJson(LAST_LABEL_KEY, { orderId: "o-1", number: "#1042", trackingNumber: null, at: AT });
    let now = AT;
    const labels = createLabelStore({ host: () => null, store: memoryStore(), now: () => now });
    await labels.persistLabel("o-1", { trackingNumber: null, labelBase64: PDF });
    now = AT + LABEL_TTL_MS;
    const print = vi.fn(async () => true);
    const { button, line } = mount({ store, loadLabel: labels.getPersistedLabel, print });
    expect(line).toMatch(/^Auftrag #1042 · 01\.03\.27/);
    button.click();
    await vi.waitFor(() => expect(toasts()).toEqual([["warn", `Nachdruck${NOT_IN_ARCHIVE_TEXT}`]]));
    expect(print).not.toHaveBeenCalled();
  });

  it("a failing label store is an error toast 'Nachdruck'; a second click while busy prints nothing more", async () => {
    const store = memoryStore();
    rememberLastLabel({ orderId: "o-1", number: "#1042", trackingNumber: null, at: AT }, store);
    let answer!: (value: null) => void;
    const loadLabel = vi.fn(() => new Promise<null>((resolve) => (answer = resolve)));
    const { button } = mount({ store, loadLabel, print: vi.fn() });
    button.click();
    button.click();
    expect(loadLabel).toHaveBeenCalledOnce();
    answer(null);
    await vi.waitFor(() => expect(button.disabled).toBe(false));
    const failing = mount({ store, loadLabel: () => Promise.reject(new Error("Label-Datei lesen: EIO")), print: vi.fn() });
    failing.button.click();
    await vi.waitFor(() => expect(toasts().at(-1)).toEqual(["error", "NachdruckLabel-Datei lesen: EIO"]));
  });
});
