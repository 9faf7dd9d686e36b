// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fakeServer, jsonResponse } from "../../../core/api/api.fixture.js";
import { closeAllModals } from "../../../core/kit/index.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import type { Release } from "../../../core/kit/logic/release.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { CARTON_STORE_KEY } from "../logic/cartons.js";
import { createPackmittelView } from "./packmittel-view.js";

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

let root: HTMLElement;
let teardown: Release | undefined;
let leaks: LeakWatch;

const OWN = [
  { id: "karton-m", name: "Karton M", lengthMm: 300, widthMm: 200, heightMm: 150, isEnvelope: false, type: "karton", code: "KM", tareG: 180, stock: 40 },
  { id: "tasche-c5", name: "Polstertasche C5", lengthMm: 220, widthMm: 160, heightMm: 20, isEnvelope: true, type: "tasche", tareG: 12, isDefault: true },
  { id: "alt", name: "Alter Karton", lengthMm: 250, widthMm: 250, heightMm: 250, isEnvelope: false, active: false },
];

function mountView(stored: unknown = OWN, server = fakeServer()) {
  if (stored !== null) localStorage.setItem(CARTON_STORE_KEY, JSON.stringify(stored));
  root = document.body.appendChild(document.createElement("div"));
  teardown = createPackmittelView({ calls: server.api }).mount(root, {} as ViewContext) as Release;
  return server;
}

const stored = () => JSON.parse(localStorage.getItem(CARTON_STORE_KEY) ?? "null");
const rowIds = () => [...root.querySelectorAll<HTMLElement>(".pm-row")].map((row) => row.dataset.id);
const button = (scope: ParentNode, label: string) => [...scope.querySelectorAll<HTMLButtonElement>("button")].find((item) => item.textContent === label)!;
const tile = (label: string) =>
  [...document.querySelectorAll<HTMLButtonElement>(".modal .choice-tile")].find((item) => item.querySelector(".choice-tile-label")?.textContent === label)!;
const dialog = () => document.querySelector<HTMLElement>(".modal");
const toasts = () =>
  [...document.querySelectorAll(".toast")].map((item) => [item.className.replace(/^toast toast-/, ""), item.querySelector(".toast-message")?.textContent]);

/** The editor's control under this label. */
function field(label: string): HTMLInputElement {
  const found = [...dialog()!.querySelectorAll("label")].find((item) => item.querySelector(".field-label")?.textContent === label);
  if (!found) throw new Error(`no field ${label}`);
  return found.querySelector("input")!;
}

function type(input: HTMLInputElement, value: string): void {
  input.value = value;
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

function pressKey(target: Element, key: string): void {
  target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
}

async function fillNew(values: Record<string, string>): Promise<void> {
  button(root, "+ Packmittel anlegen").click();
  await settle(); // the dialog's first focus
  for (const [label, value] of Object.entries(values)) type(field(label), value);
}

beforeEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
  teardown = undefined;
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    void teardown?.();
    await settle();
    expect(dialog()).toBeNull();
    expect(leaks.leftovers(root)).toEqual([]);
  } finally {
    leaks.stop();
    closeAllModals();
  }
});

describe("Packmittel list", () => {
  it("shows the active materials by size with their facts, and filters by search, type and activity", async () => {
    mountView();
    expect(rowIds()).toEqual(["tasche-c5", "karton-m"]);
    const karton = root.querySelector<HTMLElement>('[data-id="karton-m"]')!;
    expect([...karton.querySelectorAll("td")].map((cell) => cell.textContent)).toEqual([
      "KMKarton M",
      "Karton",
      "300 × 200 × 150",
      "180 g",
      "—",
      "40",
      "DHL PaketGLS Paket",
      "✕",
    ]);
    expect(root.querySelector('[data-id="tasche-c5"] .pm-name-cell')?.textContent).toBe("Polstertasche C5Standard");
    expect([...root.querySelectorAll(".pm-chip")].map((chip) => chip.textContent)).toEqual(["Alle2", "Karton1", "Polstertasche1"]);

    type(root.querySelector<HTMLInputElement>(".pm-search")!, "km");
    expect(rowIds()).toEqual(["karton-m"]);
    type(root.querySelector<HTMLInputElement>(".pm-search")!, "xyz");
    expect(root.querySelector(".empty-text")?.textContent).toBe("Kein Packmittel passt zum Filter — Suche leeren oder Typfilter zurücksetzen.");
    type(root.querySelector<HTMLInputElement>(".pm-search")!, "");

    const activeOnly = root.querySelector<HTMLInputElement>(".pm-active-only input")!;
    activeOnly.checked = false;
    activeOnly.dispatchEvent(new Event("change"));
    expect(rowIds()).toEqual(["tasche-c5", "karton-m", "alt"]);
    expect(root.querySelector('[data-id="alt"] .pm-name-cell')?.textContent).toBe("Alter Kartoninaktiv");
    button(root, "Polstertasche1").click();
    expect(rowIds()).toEqual(["tasche-c5"]);
  });

  it("offers the four defaults on a station without a stored list", () => {
    mountView(null);
    expect(rowIds()).toEqual(["polybeutel", "karton-s", "karton-m", "karton-l"]);
  });
});

describe("Packmittel editor", () => {
  it.each([
    ["no name", { "Länge (mm)": "300", "Breite (mm)": "200", "Höhe (mm)": "100" }, "Bezeichnung", "Bitte eine Bezeichnung angeben."],
    ["a blank name", { Bezeichnung: "   ", "Länge (mm)": "300", "Breite (mm)": "200", "Höhe (mm)": "100" }, "Bezeichnung", "Bitte eine Bezeichnung angeben."],
    [
      "no height",
      { Bezeichnung: "Karton X", "Länge (mm)": "300", "Breite (mm)": "200" },
      "Höhe (mm)",
      "Bitte gültige Innenmaße (L/B/H in mm, größer 0) angeben.",
    ],
    [
      "a width of 0",
      { Bezeichnung: "Karton X", "Länge (mm)": "300", "Breite (mm)": "0", "Höhe (mm)": "100" },
      "Breite (mm)",
      "Bitte gültige Innenmaße (L/B/H in mm, größer 0) angeben.",
    ],
    [
      "a fraction of a gram",
      { Bezeichnung: "Karton X", "Länge (mm)": "300", "Breite (mm)": "200", "Höhe (mm)": "100", "Leergewicht (g)": "12.5" },
      "Leergewicht (g)",
      "Bitte eine ganze Zahl eingeben.",
    ],
    [
      "a negative stock",
      { Bezeichnung: "Karton X", "Länge (mm)": "300", "Breite (mm)": "200", "Höhe (mm)": "100", "Bestand am Platz": "-1" },
      "Bestand am Platz",
      "Mindestens 0.",
    ],
  ])("refuses %s at its field and stores nothing", async (_case, values, label, message) => {
    mountView();
    await fillNew(values);
    button(dialog()!, "Speichern").click();
    await settle();
    expect([...dialog()!.querySelectorAll(".field-error")].map((line) => line.textContent)).toEqual([message]);
    expect(field(label).getAttribute("aria-invalid")).toBe("true");
    expect(document.activeElement).toBe(field(label));
    expect(stored()).toEqual(OWN);
    // Escape cancels.
    pressKey(document.activeElement!, "Escape");
    expect(dialog()).toBeNull();
    expect(stored()).toEqual(OWN);
  });

  it("previews what the size means while typing, and Enter stores a new material under an id of its own", async () => {
    mountView([{ id: "300x200x100", name: "Karton 3", lengthMm: 300, widthMm: 200, heightMm: 100, isEnvelope: false }]);
    await fillNew({ Kürzel: "K3B", Bezeichnung: "Karton 3 braun", "Länge (mm)": "300", "Breite (mm)": "200" });
    expect(dialog()!.querySelector(".carton-measures")?.textContent).toBe("Bitte alle drei Innenmaße in Millimeter angeben.");
    type(field("Höhe (mm)"), "100");
    expect(dialog()!.querySelector(".carton-measures")?.textContent).toBe("Gurtmaß 90 cm · Volumen 6,0 l");
    expect([...dialog()!.querySelectorAll(".carton-products .badge")].map((badge) => badge.textContent)).toEqual([
      "DHL Paket · bis 31,5 kg",
      "GLS Paket · bis 40,0 kg",
    ]);
    tile("Versandbeutel").click();
    expect(dialog()!.querySelector(".carton-envelope-hint")?.textContent).toBe("Beutel und Tasche laufen bei DHL über die Warenpost-Strecke.");
    type(field("Leergewicht (g)"), "25");

    pressKey(field("Leergewicht (g)"), "Enter");
    await settle();
    expect(dialog()).toBeNull();
    expect(stored()).toEqual([
      { id: "300x200x100", name: "Karton 3", lengthMm: 300, widthMm: 200, heightMm: 100, isEnvelope: false },
      { id: "300x200x100-2", name: "Karton 3 braun", lengthMm: 300, widthMm: 200, heightMm: 100, isEnvelope: true, type: "beutel", code: "K3B", tareG: 25 },
    ]);
    expect(toasts()).toContainEqual(["ok", "Packmittel angelegt."]);
  });

  it("edits a material under its id, a new standard takes the flag from the old one, and deactivating hides it", async () => {
    mountView();
    button(root.querySelector('[data-id="karton-m"]')!, "KMKarton M").click();
    expect(dialog()!.querySelector(".modal-title")?.textContent).toBe("Packmittel bearbeiten");
    expect(field("Bezeichnung").value).toBe("Karton M");
    type(field("Länge (mm)"), "310");
    const [standard, offered] = [...dialog()!.querySelectorAll<HTMLInputElement>(".carton-check input")];
    standard.click();
    offered.click();
    button(dialog()!, "Speichern").click();
    await settle();
    const byId = Object.fromEntries(stored().map((carton: { id: string }) => [carton.id, carton]));
    expect(byId["karton-m"]).toMatchObject({ lengthMm: 310, isDefault: true, active: false, tareG: 180, stock: 40, code: "KM" });
    expect(byId["tasche-c5"].isDefault).toBeUndefined();
    expect(rowIds()).toEqual(["tasche-c5"]);
    expect(toasts()).toContainEqual(["ok", "Packmittel gespeichert."]);
  });

  it("deletes only after the question", async () => {
    mountView();
    button(root.querySelector('[data-id="karton-m"]')!, "✕").click();
    expect(dialog()!.textContent).toContain("„Karton M“ (300×200×150 mm) löschen?");
    button(dialog()!, "Abbrechen").click();
    await settle();
    expect(stored()).toEqual(OWN);
    button(root.querySelector('[data-id="karton-m"]')!, "✕").click();
    button(dialog()!, "Löschen").click();
    await settle();
    expect(stored().map((carton: { id: string }) => carton.id)).toEqual(["tasche-c5", "alt"]);
    expect(toasts()).toContainEqual(["ok", "Packmittel gelöscht."]);
  });

  it("closes an open editor with the view", async () => {
    mountView();
    button(root, "+ Packmittel anlegen").click();
    expect(dialog()).not.toBeNull();
  });
});

describe("Packmittel sync", () => {
  it("uploads the whole list with the station's own fields", async () => {
    const server = mountView();
    button(root, "☁ Hochladen").click();
    await settle();
    expect(server.sent.map((request) => `${request.method} ${new URL(request.url).pathname}`)).toEqual(["PUT /api/tenant/packmittel"]);
    expect(server.lastJsonBody()).toEqual({
      items: [
        {
          external_id: "karton-m",
          name: "Karton M",
          length_mm: 300,
          width_mm: 200,
          height_mm: 150,
          is_envelope: false,
          type: "karton",
          code: "KM",
          tare_g: 180,
          stock: 40,
        },
        {
          external_id: "tasche-c5",
          name: "Polstertasche C5",
          length_mm: 220,
          width_mm: 160,
          height_mm: 20,
          is_envelope: true,
          type: "tasche",
          tare_g: 12,
          is_default: true,
        },
        { external_id: "alt", name: "Alter Karton", length_mm: 250, width_mm: 250, height_mm: 250, is_envelope: false, is_active: false },
      ],
    });
    expect(toasts()).toContainEqual(["ok", "Packmittel hochgeladen. Leergewicht, Art und Bestand bleiben vorerst an dieser Station."]);
  });

  it("replaces the list with the server's after the question and keeps the station's own fields of the same ids", async () => {
    const server = fakeServer();
    server.reply(
      jsonResponse(200, {
        success: true,
        data: {
          items: [
            { external_id: "karton-m", name: "Karton M (neu)", length_mm: 305, width_mm: 200, height_mm: 150, is_envelope: false },
            { external_id: "karton-xl", name: "Karton XL", length_mm: 600, width_mm: 400, height_mm: 400, is_envelope: false },
          ],
        },
      }),
    );
    mountView(OWN, server);
    button(root, "⬇ Vom Server laden").click();
    await settle();
    expect(dialog()!.querySelector(".modal-title")?.textContent).toBe("Packmittel ersetzen?");
    button(dialog()!, "Ersetzen").click();
    await settle();
    expect(stored()).toEqual([
      {
        id: "karton-m",
        name: "Karton M (neu)",
        lengthMm: 305,
        widthMm: 200,
        heightMm: 150,
        isEnvelope: false,
        type: "karton",
        code: "KM",
        tareG: 180,
        stock: 40,
      },
      { id: "karton-xl", name: "Karton XL", lengthMm: 600, widthMm: 400, heightMm: 400, isEnvelope: false },
    ]);
    expect(rowIds()).toEqual(["karton-m", "karton-xl"]);
    expect(toasts()).toContainEqual(["ok", "Packmittel vom Server geladen."]);
  });

  it.each([
    [
      "a refused upload",
      "☁ Hochladen",
      jsonResponse(500, { success: false, error: "Datenbank nicht erreichbar", code: "DB_DOWN" }),
      "Upload fehlgeschlagen: Datenbank nicht erreichbar (DB_DOWN)",
    ],
    ["a lost connection on upload", "☁ Hochladen", new TypeError("Failed to fetch"), /^Upload fehlgeschlagen: Netzwerkfehler/],
    [
      "a refused download",
      "⬇ Vom Server laden",
      jsonResponse(403, { success: false, error: "Keine Berechtigung", code: "FORBIDDEN" }),
      "Download fehlgeschlagen: Keine Berechtigung (FORBIDDEN)",
    ],
    ["an answer without a list", "⬇ Vom Server laden", jsonResponse(200, { success: true, data: {} }), "Download fehlgeschlagen: Invalid server response"],
    ["an empty catalogue", "⬇ Vom Server laden", jsonResponse(200, { success: true, data: { items: [] } }), /^Auf dem Server sind keine Packmittel hinterlegt/],
  ])("keeps the station's list after %s and says why", async (_case, label, reply, message) => {
    const server = fakeServer();
    server.reply(reply as Response);
    mountView(OWN, server);
    button(root, label).click();
    await settle();
    await settle();
    expect(dialog()).toBeNull();
    expect(stored()).toEqual(OWN);
    expect(rowIds()).toEqual(["tasche-c5", "karton-m"]);
    const shown = toasts().map(([, text]) => text ?? "");
    expect(shown.some((text) => (typeof message === "string" ? text === message : message.test(text)))).toBe(true);
  });
});
