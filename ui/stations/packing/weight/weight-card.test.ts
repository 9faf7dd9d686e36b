// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { fakeScaleHost, type FakeScaleHost } from "../../../devices/scale/scale-bridge.fixture.js";
import { SCALE_CONFIG_KEY } from "../../../devices/scale/logic/scale-config.js";
import { computeSig, storageKey } from "../logic/pack-learn.js";
import { packLine, VARIANT_A } from "../logic/pack-lines.fixture.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { PackLine } from "../logic/pack-lines.js";
import { createPackScale, type PackScale } from "./pack-scale.js";
import { mountWeightCard, type WeightCard } from "./weight-card.js";

const PORT = "/dev/ttyUSB0";
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

let host: FakeScaleHost;
let view: Lifetime;
let scale: PackScale;
let leaks: LeakWatch;
let root: HTMLElement;

interface OpenOptions {
  order?: Partial<OrderRecord>;
  readOnly?: boolean;
  lines?: PackLine[];
  tareG?: number | null;
  hasLabel?: boolean;
}

interface OpenOrder {
  card: WeightCard;
  lifetime: Lifetime;
  changes: () => number;
  setTare(grams: number | null): void;
  /** The pack view changed the lines (a set expanded) and tells its cards. */
  setLines(lines: PackLine[]): void;
}

let opened: OpenOrder | null = null;

/** Opens an order in the view: the previous order's card ends, as when the pack view opens the next one. */
function openOrder({ order = {}, readOnly = false, lines = [], tareG = null, hasLabel = false }: OpenOptions = {}): OpenOrder {
  opened?.lifetime.release();
  const lifetime = view.child();
  let tare = tareG;
  let changes = 0;
  let current = lines;
  const listeners: Array<() => void> = [];
  const card = mountWeightCard(root, {
    lifetime,
    order: { id: "o-1", ...order } as OrderRecord,
    readOnly,
    lines: () => current,
    onLinesChange: (listener) => void listeners.push(listener),
    scale,
    tareG: () => tare,
    onChange: () => void (changes += 1),
    hasLabel: () => hasLabel,
  });
  const setLines = (next: PackLine[]) => {
    current = next;
    listeners.forEach((listener) => listener());
  };
  opened = { card, lifetime, changes: () => changes, setTare: (grams) => void (tare = grams), setLines };
  return opened;
}

const field = () => root.querySelector<HTMLInputElement>(".pack-weight-input")!;
const shown = (selector: string) => {
  const element = root.querySelector<HTMLElement>(selector);
  return element && !element.hidden ? element.textContent : null;
};
const liveText = () => shown(".pack-weight-live");
const takeButton = () => root.querySelector<HTMLButtonElement>(".pack-weight-take")!;
const frame = (grams: number, stable = true) => host.push({ grams, stable });
const starts = () => host.commands("start_scale_stream");
const stops = () => host.commands("stop_scale_stream");

function type(text: string): void {
  field().value = text;
  field().dispatchEvent(new Event("input", { bubbles: true }));
}

function leave(): void {
  field().dispatchEvent(new Event("change", { bubbles: true }));
  field().blur();
}

function configureScale(patch: object = {}): void {
  localStorage.setItem(SCALE_CONFIG_KEY, JSON.stringify({ schemaVersion: 2, enabled: true, port: PORT, ...patch }));
}

beforeEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
  root = document.body.appendChild(document.createElement("div"));
  host = fakeScaleHost();
  leaks = watchLeaks({ "scale streams": () => host.openStreams().length });
  configureScale();
  view = createLifetime();
  scale = createPackScale(view, { bridge: host.bridge });
  opened = null;
});

afterEach(async () => {
  vi.useRealTimers();
  try {
    view.release();
    await settle();
    expect(leaks.leftovers(root)).toEqual([]);
    expect(root.childElementCount).toBe(0);
    // Only ever the stream this view started, by its id: another view's stream is left alone.
    expect(stops().every((args) => typeof args.streamId === "number")).toBe(true);
  } finally {
    leaks.stop();
  }
});

describe("the live scale in the weight card", () => {
  it("fills the field from stable frames once the parcel is newly placed, and says where the value comes from", async () => {
    const order = openOrder({ order: { total_weight: 800 } });
    await settle();
    expect(starts()).toEqual([expect.objectContaining({ port: PORT, baud: 9600, protocol: "kern-de-legacy", onWeight: "channel 1" })]);
    expect(liveText()).toBe("Waage: verbinde …");
    expect(field().value).toBe("");

    frame(4);
    frame(905, false);
    expect(field().value).toBe("");
    expect(liveText()).toBe("Waage: 905 g …");
    expect(takeButton().disabled).toBe(true);

    frame(905);
    expect(field().value).toBe("905");
    expect(order.card.weightG()).toBe(905);
    expect(shown(".pack-weight-source")).toBe("⚖ von der Waage");
    expect(shown(".pack-weight-badge")).toBe("Gewicht plausibel");
    expect(liveText()).toBe("Waage: 905 g");
    expect(order.changes()).toBe(1);

    // The same reading again changes nothing, so nothing downstream runs again.
    frame(905);
    expect(order.changes()).toBe(1);
  });

  it("shows load-limit and calibration warnings in the live line without locking the field", () => {
    configureScale({ maxLoadG: 1000, calibratedUntil: "2020-01-31" });
    openOrder();
    frame(4);
    frame(1500);
    expect(field().value).toBe("1500");
    expect(liveText()).toBe("Waage: 1500 g · Über der Höchstlast der Waage (1000 g) — Anzeige nicht verlässlich. · Eichung seit 31.01.2020 abgelaufen");
    expect(root.querySelector(".pack-weight-live")!.classList.contains("is-warning")).toBe(true);
  });

  it("keeps the new order's suggestion while the previous parcel still lies on the scale, and takes the next parcel", () => {
    openOrder();
    frame(4);
    frame(1200);
    expect(field().value).toBe("1200");

    // The next order: 850 g from master data, the old parcel still on the scale.
    const lines = [packLine({ variant_id: VARIANT_A, quantity: 1, grams: 850 }, { want: 1 })];
    const next = openOrder({ lines });
    expect(field().value).toBe("850");
    expect(shown(".pack-weight-source")).toBe("Vorschlag aus Stammdaten");
    frame(1205);
    expect(next.card.weightG()).toBe(850);
    expect(liveText()).toBe("Waage: 1205 g");

    frame(3);
    frame(900);
    expect(next.card.weightG()).toBe(900);
    expect(shown(".pack-weight-source")).toBe("⚖ von der Waage");
  });

  it("opens with the learned weight of the article combination", () => {
    const sig = computeSig([{ variantId: VARIANT_A, qty: 2 }]);
    const aggregate = {
      sig,
      items: [],
      cartonPresetId: null,
      lengthMm: null,
      widthMm: null,
      heightMm: null,
      weightG: 640,
      count: 3,
      lastUsed: "2026-01-01T00:00:00Z",
    };
    localStorage.setItem(storageKey(null), JSON.stringify({ schemaVersion: 1, aggregates: { [sig]: aggregate }, events: [] }));
    const order = openOrder({ lines: [packLine({ variant_id: VARIANT_A, quantity: 2, grams: 100 }, { want: 2 })] });
    expect(order.card.weightG()).toBe(640);
    expect(shown(".pack-weight-source")).toBe("aus Verlauf (3×)");
    expect(root.querySelector(".pack-weight-source")!.classList.contains("is-learned")).toBe(true);
  });

  it("follows the lines that arrive after opening (a set expanded) until the packer or the scale filled the field", () => {
    const seeded = (grams: number) => [packLine({ variant_id: VARIANT_A, quantity: 1, grams }, { want: 1 })];
    const order = openOrder();
    expect(field().value).toBe("");
    order.setLines(seeded(850));
    expect(field().value).toBe("850");
    expect(shown(".pack-weight-source")).toBe("Vorschlag aus Stammdaten");
    expect(order.changes()).toBe(1);

    type("700");
    order.setLines([...seeded(850), packLine({ variant_id: "other", quantity: 1, grams: 100 }, { want: 1 })]);
    expect(field().value).toBe("700");
    expect(shown(".pack-weight-source")).toBe("✎ von Hand");
  });

  it("drops a frame of a stream that was replaced, and releases the replaced stream by its own id", async () => {
    openOrder();
    await settle();
    const first = host.channels[0];
    frame(4);
    frame(700);
    expect(field().value).toBe("700");

    configureScale({ port: "/dev/ttyUSB1" });
    openOrder();
    await settle();
    expect(starts().map((args) => args.port)).toEqual([PORT, "/dev/ttyUSB1"]);
    expect(stops()).toEqual([{ streamId: 1 }]);
    expect(host.openStreams()).toEqual([2]);
    expect(liveText()).toBe("Waage: verbinde …");

    host.push({ grams: 2000, stable: true }, first);
    expect(liveText()).toBe("Waage: verbinde …");
    frame(2);
    frame(640);
    expect(field().value).toBe("640");
  });

  it("says after 3 s without a frame that no data arrives, and the next order starts the stream anew", async () => {
    vi.useFakeTimers();
    openOrder();
    frame(4);
    vi.advanceTimersByTime(2999);
    expect(liveText()).toBe("Waage: 4 g");
    frame(5);
    vi.advanceTimersByTime(2999);
    expect(liveText()).toBe("Waage: 5 g");
    vi.advanceTimersByTime(1);
    expect(liveText()).toBe("Waage: keine Daten");
    expect(root.querySelector(".pack-weight-live")!.classList.contains("is-warning")).toBe(true);

    openOrder();
    await vi.advanceTimersByTimeAsync(0);
    expect(starts()).toHaveLength(2);
    expect(liveText()).toBe("Waage: verbinde …");
  });

  it.each([
    ["the packer is typing in the field", { focus: true, hasLabel: false }],
    ["a label exists", { focus: false, hasLabel: true }],
  ])("only shows frames while %s", (_, { focus, hasLabel }) => {
    const order = openOrder({ order: { total_weight: 500 }, hasLabel });
    frame(4);
    if (focus) field().focus();
    frame(750);
    expect(liveText()).toBe("Waage: 750 g");
    expect(order.card.weightG()).toBeNull();
    expect(field().value).toBe("");
    expect(order.changes()).toBe(0);
    expect(takeButton().disabled).toBe(!focus);

    if (!focus) return;
    // After leaving the field the next stable frame counts again by the scale's rules.
    leave();
    frame(750);
    expect(order.card.weightG()).toBe(750);
  });
});

describe("typing the weight", () => {
  it.each([
    ["1250", 1250, "1250", null],
    ["1.250", 1250, "1250", null],
    ["850,5", 851, "851", null],
    ["900 g", 900, "900", null],
    ["1,2 kg", null, "1,2 kg", "Bitte das Gewicht in ganzen Gramm eingeben, z. B. 1250."],
    ["-5", null, "-5", "Das Gewicht kann nicht negativ sein."],
    ["", null, "", null],
  ])("%j gives %j grams, shown as %j after leaving the field (problem %j)", (text, grams, after, problem) => {
    const order = openOrder({ order: { total_weight: 1000 } });
    field().focus();
    type(text);
    expect(order.card.weightG()).toBe(grams);
    // Named only once the packer leaves the field: half-typed "1." is no mistake yet.
    expect(root.querySelector(".field-error")).toBeNull();
    leave();
    expect(field().value).toBe(after);
    expect(root.querySelector(".field-error")?.textContent ?? null).toBe(problem);
    expect(field().getAttribute("aria-invalid")).toBe(problem ? "true" : null);
    expect(shown(".pack-weight-source")).toBe(grams === null ? null : "✎ von Hand");
    expect(order.changes()).toBe(1);

    if (!problem) return;
    // Corrected while marked: the mark goes as soon as the entry is accepted.
    field().focus();
    type("990");
    expect(root.querySelector(".field-error")).toBeNull();
    expect(order.card.weightG()).toBe(990);
  });

  it("keeps a typed weight against later parcels until the scale was empty or the value is taken", () => {
    const order = openOrder();
    frame(4);
    frame(1200);
    type("700");
    leave();
    frame(1300);
    expect(order.card.weightG()).toBe(700);
    expect(takeButton().disabled).toBe(false);

    takeButton().click();
    expect(order.card.weightG()).toBe(1300);
    expect(field().value).toBe("1300");
    expect(shown(".pack-weight-source")).toBe("⚖ von der Waage");
    expect(takeButton().disabled).toBe(true);
  });

  it("compares with articles plus the chosen material's tare, and redraws when the tare changes", () => {
    const order = openOrder({ order: { total_weight: 500 }, tareG: 100 });
    expect(shown(".pack-weight-note")).toBe("Erwartet: 500 g aus den Stammdaten — Hinweis ab 20 % Abweichung.");
    expect(shown(".pack-weight-badge")).toBeNull();
    type("700");
    expect(order.card.expectedG()).toBe(600);
    expect(shown(".pack-weight-badge")).toBe("Gewicht plausibel");
    type("750");
    expect(shown(".pack-weight-badge")).toBe("Abweichung 25 % — bitte prüfen");
    expect(root.querySelector(".pack-weight-badge")!.classList.contains("is-warning")).toBe(true);

    order.setTare(250);
    order.card.refresh();
    expect(order.card.expectedG()).toBe(750);
    expect(shown(".pack-weight-badge")).toBe("Gewicht plausibel");
  });

  it("records the weight without comparison when the order has no target", () => {
    openOrder();
    expect(shown(".pack-weight-note")).toBe("Kein Soll-Gewicht am Auftrag — das Gewicht wird ohne Vergleich übernommen.");
    type("400");
    expect(shown(".pack-weight-badge")).toBe("erfasst");
  });
});

describe("the stream's life", () => {
  it("runs one stream across orders and stops exactly it, once, when the view ends", async () => {
    openOrder();
    openOrder();
    openOrder();
    await settle();
    expect(starts()).toHaveLength(1);
    expect(stops()).toEqual([]);

    view.release();
    await settle();
    expect(stops()).toEqual([{ streamId: 1 }]);
    expect(host.openStreams()).toEqual([]);
  });

  it("stops on a skip and starts anew with the next order", async () => {
    openOrder();
    await settle();
    scale.stop();
    await settle();
    expect(stops()).toEqual([{ streamId: 1 }]);
    expect(liveText()).toBeNull();
    openOrder();
    await settle();
    expect(starts()).toHaveLength(2);
    expect(host.openStreams()).toEqual([2]);
  });

  it.each([
    ["the scale is not enabled", () => configureScale({ enabled: false })],
    ["no port is set", () => configureScale({ port: "" })],
  ])("starts nothing and offers no live line when %s", (_, configure) => {
    configure();
    openOrder();
    expect(starts()).toEqual([]);
    expect(liveText()).toBeNull();
    expect(takeButton().hidden).toBe(true);
    type("500");
    expect(opened!.card.weightG()).toBe(500);
  });

  it("starts nothing in the browser, where no serial port exists", () => {
    scale = createPackScale(view, { bridge: null });
    openOrder();
    expect(liveText()).toBeNull();
    expect(takeButton().hidden).toBe(true);
  });

  it("shows a read-only order without scale and with a locked field", () => {
    const order = openOrder({ readOnly: true, order: { total_weight: 500 } });
    expect(starts()).toEqual([]);
    expect(field().disabled).toBe(true);
    expect(liveText()).toBeNull();
    expect(takeButton().hidden).toBe(true);
    expect(shown(".pack-weight-badge")).toBe("Nur lesen");
    expect(order.changes()).toBe(0);
  });
});
