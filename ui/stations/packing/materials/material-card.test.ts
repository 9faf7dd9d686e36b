// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import { session } from "../../../core/session/session-state.js";
import { CARTON_STORE_KEY } from "../logic/cartons.js";
import type { OrderRecord } from "../logic/order-record.js";
import { recordEvent, storageKey } from "../logic/pack-learn.js";
import type { PackLine } from "../logic/pack-lines.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { mountMaterialCard, type MaterialCard } from "./material-card.js";

const TENANT = "tenant-a";
const CARTONS = [
  { id: "karton-m", name: "Karton M", lengthMm: 300, widthMm: 200, heightMm: 150, isEnvelope: false, tareG: 180 },
  { id: "beutel", name: "Versandbeutel", lengthMm: 350, widthMm: 250, heightMm: 30, isEnvelope: true, type: "beutel", tareG: 15 },
  { id: "alt", name: "Alter Karton", lengthMm: 250, widthMm: 250, heightMm: 250, isEnvelope: false, active: false },
];

function line(variantId: string, ordered: number, variant: Record<string, unknown> = {}): PackLine {
  return {
    li: { id: `li-${variantId}`, variant_id: variantId, quantity: ordered, variant },
    ordered,
    shipped: 0,
    open: ordered,
    want: ordered,
    selected: true,
    packed: 0,
  };
}

let host: HTMLElement;
let lifetime: Lifetime;
let leaks: LeakWatch;

function mount(lines: PackLine[], { readOnly = false } = {}) {
  let current = lines;
  const listeners: (() => void)[] = [];
  const onChange = vi.fn();
  host = document.body.appendChild(document.createElement("div"));
  const card: MaterialCard = mountMaterialCard(host, {
    lifetime,
    order: {} as OrderRecord,
    readOnly,
    lines: () => current,
    onLinesChange: (listener) => listeners.push(listener),
    onChange,
  });
  const changeLines = (next: PackLine[]) => {
    current = next;
    listeners.forEach((listener) => listener());
  };
  return { card, onChange, changeLines };
}

const tiles = () => [...host.querySelectorAll<HTMLButtonElement>(".choice-tile")];
const tile = (name: string) => tiles().find((item) => item.querySelector(".choice-tile-label")?.textContent === name)!;
const dimValues = () => [...host.querySelectorAll<HTMLInputElement>(".material-dim")].map((input) => input.value);
const origin = () => host.querySelector<HTMLElement>(".material-origin")!;

function learn(items: { variantId: string; qty: number }[], values: Record<string, unknown>): void {
  recordEvent(deviceStore, TENANT, { items, ...values }, "event-1", new Date("2027-01-05T10:00:00Z"));
}

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(CARTON_STORE_KEY, JSON.stringify(CARTONS));
  document.body.replaceChildren();
  session.tenant = { id: TENANT };
  lifetime = createLifetime();
  leaks = watchLeaks();
});
afterEach(() => {
  try {
    lifetime.release();
    expect(leaks.leftovers(host)).toEqual([]);
  } finally {
    leaks.stop();
    session.tenant = null;
  }
});

describe("packing material card", () => {
  it("offers the active materials with size, bag and tare, and a choice takes the material's dimensions and tare", () => {
    const { card, onChange } = mount([line("v-1", 2), line("v-2", 1)]);
    expect(tiles().map((item) => item.textContent)).toEqual(["Karton M300×200×150 mm · 180 g", "Versandbeutel350×250×30 mm · Beutel · 15 g"]);
    expect([...host.querySelectorAll("option")].map((option) => option.textContent)).toEqual([
      "— Karton/Packmittel wählen —",
      "Karton M (300×200×150 mm)",
      "Versandbeutel (350×250×30 mm) · Beutel",
    ]);
    expect(card.material()).toBeNull();
    expect(origin().hidden).toBe(true);

    tile("Versandbeutel").click();
    expect(card.material()?.id).toBe("beutel");
    expect(card.tareG()).toBe(15);
    expect(card.dimsMm()).toEqual({ lengthMm: 350, widthMm: 250, heightMm: 30 });
    expect(dimValues()).toEqual(["350", "250", "30"]);
    expect(host.querySelector<HTMLSelectElement>(".material-select")!.value).toBe("beutel");
    expect(onChange).toHaveBeenCalledTimes(1);

    // Typed dimensions are this parcel's measurement: the material is dropped, and with it its tare.
    const [length] = host.querySelectorAll<HTMLInputElement>(".material-dim");
    length.value = "360";
    length.dispatchEvent(new Event("input", { bubbles: true }));
    expect(card.material()).toBeNull();
    expect(card.tareG()).toBeNull();
    expect(card.dimsMm()).toEqual({ lengthMm: 360, widthMm: 250, heightMm: 30 });
    expect(tiles().some((item) => item.classList.contains("is-selected"))).toBe(false);
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it("prefills the learned material and dimensions for the same articles, and offers a learned material deactivated since", () => {
    learn(
      [
        { variantId: "v-2", qty: 1 },
        { variantId: "v-1", qty: 2 },
      ],
      { cartonPresetId: "alt", lengthMm: 260, widthMm: 250, heightMm: 240, weightG: 900 },
    );
    const { card } = mount([line("v-1", 1), line("v-2", 1), line("v-1", 1)]);
    expect(card.material()?.id).toBe("alt");
    expect(card.dimsMm()).toEqual({ lengthMm: 260, widthMm: 250, heightMm: 240 });
    expect(dimValues()).toEqual(["260", "250", "240"]);
    expect(tiles().map((item) => item.querySelector(".choice-tile-label")?.textContent)).toEqual(["Karton M", "Versandbeutel", "Alter Karton"]);
    expect(origin().textContent).toBe("aus Verlauf (1×)");
    expect(card.prefill()).toMatchObject({ learnedG: 900, learnedCount: 1 });
  });

  it.each([
    [
      "one article of known size",
      [line("v-1", 1, { weight: 400, length: 250, width: 180, height: 90 })],
      { lengthMm: 250, widthMm: 180, heightMm: 90 },
      "Vorschlag aus Stammdaten",
    ],
    ["sizes in centimetres", [line("v-1", 1, { weight: 400, length: 25, width: 18, height: 9 })], null, "Vorschlag aus Stammdaten"],
    ["two articles", [line("v-1", 2, { weight: 400, length: 250, width: 180, height: 90 })], null, "Vorschlag aus Stammdaten"],
    ["no master data", [line("v-1", 1)], null, null],
  ])("without learned values suggests from master data: %s", (_case, lines, dims, hint) => {
    const { card } = mount(lines);
    expect(card.material()).toBeNull();
    expect(card.dimsMm()).toEqual(dims);
    expect(origin().hidden).toBe(hint === null);
    if (hint) expect(origin().textContent).toBe(hint);
  });

  it("opens with empty fields when the learning or the material list cannot be read", () => {
    localStorage.setItem(storageKey(TENANT), "{broken");
    localStorage.setItem(CARTON_STORE_KEY, "[{");
    const { card } = mount([line("v-1", 1)]);
    expect(card.material()).toBeNull();
    expect(card.dimsMm()).toBeNull();
    // The defaults stand in for an unreadable list.
    expect(tiles()).toHaveLength(4);
  });

  it("learns per tenant: another tenant's history proposes nothing", () => {
    learn([{ variantId: "v-1", qty: 1 }], { cartonPresetId: "karton-m" });
    session.tenant = { id: "tenant-b" };
    expect(mount([line("v-1", 1)]).card.material()).toBeNull();
  });

  it("follows a changed combination (a set expanded) until the packer decides, then keeps the decision", () => {
    learn([{ variantId: "comp-1", qty: 2 }], { cartonPresetId: "karton-m" });
    const { card, onChange, changeLines } = mount([line("set-1", 1)]);
    expect(card.material()).toBeNull();
    changeLines([line("comp-1", 2)]);
    expect(card.material()?.id).toBe("karton-m");
    expect(onChange).toHaveBeenCalledTimes(1);

    tile("Versandbeutel").click();
    changeLines([line("set-1", 1)]);
    expect(card.material()?.id).toBe("beutel");
  });

  it("follows the carrier's dimension rule: Kleinpaket prefills only empty dimensions and caps the fields", () => {
    const { card, onChange } = mount([line("v-1", 1)]);
    // The visible label also names the group of the three fields.
    const legend = () => {
      const group = host.querySelector(".material-dims[role='group']")!;
      expect(group.getAttribute("aria-label")).toBe(group.querySelector(".material-label")!.textContent);
      return group.querySelector(".material-label")!.textContent;
    };
    const maxima = () => [...host.querySelectorAll<HTMLInputElement>(".material-dim")].map((input) => input.max);
    card.setDimsRule("required");
    expect([legend(), card.dimsMm(), maxima()]).toEqual(["Maße (mm) *", null, ["", "", ""]]);
    card.setDimsRule("kleinpaket");
    expect(legend()).toBe("Maße (mm) — DHL Kleinpaket: max 35.3×25×8 cm, max 1 kg");
    expect(card.dimsMm()).toEqual({ lengthMm: 340, widthMm: 240, heightMm: 70 });
    expect(dimValues()).toEqual(["340", "240", "70"]);
    expect(maxima()).toEqual(["353", "250", "80"]);
    expect(onChange).toHaveBeenCalledTimes(1);

    tile("Karton M").click();
    card.setDimsRule("kleinpaket");
    expect(card.dimsMm()).toEqual({ lengthMm: 300, widthMm: 200, heightMm: 150 });
    card.setDimsRule("optional");
    expect([legend(), maxima()]).toEqual(["Maße (mm) — optional", ["", "", ""]]);
  });

  it("tells its edits, and shows the bag hint only for a bag's unchanged flat size", () => {
    const { card } = mount([line("v-1", 1)]);
    const edits: string[] = [];
    card.onEdit((edit) => edits.push(edit));
    const bagHint = () => host.querySelector<HTMLElement>(".material-bag-hint")!;
    tile("Versandbeutel").click();
    expect(card.dimsState()).toMatchObject({ carton: { id: "beutel" }, editedByHand: false });
    expect(bagHint().hidden).toBe(false);

    // The same size typed by hand is a measurement of the filled bag.
    const [length] = host.querySelectorAll<HTMLInputElement>(".material-dim");
    length.value = "350";
    length.dispatchEvent(new Event("input", { bubbles: true }));
    length.dispatchEvent(new Event("change", { bubbles: true }));
    expect(card.dimsState()).toMatchObject({ dimsMm: { lengthMm: 350, widthMm: 250, heightMm: 30 }, carton: null, editedByHand: true });
    expect(bagHint().hidden).toBe(true);
    expect(edits).toEqual(["carton", "typed", "left"]);
  });

  it("shows the choice but takes no input in read-only mode", () => {
    learn([{ variantId: "v-1", qty: 1 }], { cartonPresetId: "karton-m" });
    const { card } = mount([line("v-1", 1)], { readOnly: true });
    expect(card.material()?.id).toBe("karton-m");
    expect(tiles().every((item) => item.disabled)).toBe(true);
    expect([...host.querySelectorAll<HTMLInputElement | HTMLSelectElement>("input, select")].every((control) => control.disabled)).toBe(true);
  });
});
