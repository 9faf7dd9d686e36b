// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { base64ToBytes } from "../../core/base64.js";
import { dispatchStationScan } from "../../core/scanner/scan-events.js";
import { watchLeaks, type LeakWatch } from "../../core/kit/leak-check.fixture.js";
import type { Release } from "../../core/kit/logic/release.js";
import type { ViewContext } from "../../core/shell/view-contract.js";
import { fakeHost, removeHost, type CommandHandler } from "../../devices/host.fixture.js";
import { boxSideLabelsZpl, locationLabelZpl } from "../../devices/labels/logic/location-labels.js";
import { PROFILES_KEY } from "../../devices/printing/logic/print-profiles.js";
import { getStationProfile, setStationProfile } from "../../devices/printing/print-profile-store.js";
import { printerView } from "./printer-view.js";
import { TEST_PAGE_ZPL } from "../../devices/printing/test-page.js";

const PRINTERS = [
  { name: "Zebra_GK420d", is_default: false, state: "READY" },
  { name: "HP_LaserJet", is_default: true, state: "READY" },
];

let root: HTMLElement;
let teardown: Release | null;
let leaks: LeakWatch;

beforeEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
  root = document.body.appendChild(document.createElement("main"));
  teardown = null;
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    void teardown?.();
    await settle();
    expect(leaks.leftovers(root)).toEqual([]);
  } finally {
    leaks.stop();
    removeHost();
  }
});

function mount(): void {
  teardown = printerView.mount(root, {} as ViewContext) as Release;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const card = (role: string) => root.querySelector<HTMLElement>(`.profile-card[data-role='${role}']`)!;
const within = <T extends Element = HTMLElement>(element: Element, selector: string) => element.querySelector<T>(selector)!;
const selects = (element: Element) => [...element.querySelectorAll("select")];
const optionTexts = (select: HTMLSelectElement) => [...select.options].map((option) => option.textContent);
const toasts = () =>
  [...document.querySelectorAll(".toast")].map((toast) => [
    toast.querySelector(".toast-title")?.textContent ?? null,
    toast.querySelector(".toast-message")!.textContent,
    toast.className,
  ]);
const decoded = (base64: unknown) => new TextDecoder().decode(base64ToBytes(String(base64)));

function change(element: HTMLInputElement | HTMLSelectElement, value: string | boolean): void {
  if (typeof value === "boolean") (element as HTMLInputElement).checked = value;
  else element.value = value;
  element.dispatchEvent(new Event("change", { bubbles: true }));
}

async function withHost(handlers: Record<string, CommandHandler>) {
  const host = fakeHost({ list_printers: () => PRINTERS, ...handlers });
  host.install();
  mount();
  await settle();
  return host;
}

describe("in browser mode", () => {
  it("explains itself and draws the cards without printers", () => {
    mount();
    expect(within(root, ".printer-note").textContent).toBe(
      "Druckprofile gelten pro Station und liegen lokal auf diesem Rechner. Wer an einem anderen Packtisch arbeitet, erbt automatisch dessen Profil. Ein Drucker kann mehrere Rollen übernehmen.",
    );
    expect(within(root, ".printer-note b").textContent).toBe("pro Station");
    expect(within(root, ".printer-banner").textContent).toBe(
      "⚠ Browser-Modus: Es können keine System-Drucker gewählt werden (kein Direkt-Druck). In der Desktop-App stehen hier die installierten Drucker zur Auswahl. Profile lassen sich trotzdem vorbereiten (Format/Größe/Kopien).",
    );
    expect([...root.querySelectorAll(".profile-card h3")].map((title) => title.textContent)).toEqual(["Versandlabel", "Retourenlabel", "Lieferschein"]);
    const label = card("label");
    expect(within(label, ".profile-status").textContent).toBe("OS-Dialog");
    const [printer, format, size] = selects(label);
    expect(optionTexts(printer)).toEqual(["— Kein Drucker (OS-Dialog / dynamisch) —"]);
    expect(printer.disabled).toBe(true);
    expect(optionTexts(format)).toEqual(["ZPL (Etikettendrucker)", "PDF"]);
    expect(optionTexts(size)).toEqual(['4x6" Thermo', "100x70 mm"]);
    expect(within<HTMLButtonElement>(label, ".test-page-button").disabled).toBe(true);
    expect(within(label, ".printer-check").textContent).toBe("Nach Erstellung direkt drucken (Auto-Print)");
  });

  it("keeps a stored printer visible as missing", () => {
    setStationProfile("slip", { printer: "Brother_HL" });
    mount();
    const slip = card("slip");
    expect(within(slip, ".profile-status").textContent).toBe("nicht gefunden");
    const [printer] = selects(slip);
    expect(optionTexts(printer)).toEqual(["— Kein Drucker (OS-Dialog / dynamisch) —", "Brother_HL (nicht gefunden)"]);
    expect(printer.value).toBe("Brother_HL");
  });

  it("writes every change at once and keeps a ZPL profile off A4", () => {
    setStationProfile("label", { format: "pdf", size: "a4" });
    localStorage.setItem(PROFILES_KEY, JSON.stringify({ ...JSON.parse(localStorage.getItem(PROFILES_KEY)!), return: { format: "zpl", size: "a4" } }));
    mount();
    expect(getStationProfile("return").size).toBe("4x6"); // corrected when the card was drawn

    const label = card("label");
    const [, format, size] = selects(label);
    expect(size.value).toBe("a4");
    change(format, "zpl");
    expect(getStationProfile("label")).toMatchObject({ format: "zpl", size: "4x6" });
    expect(optionTexts(size)).toEqual(['4x6" Thermo', "100x70 mm"]);
    change(size, "100x70");
    change(format, "pdf");
    expect(getStationProfile("label")).toMatchObject({ format: "pdf", size: "100x70" });

    const copies = within<HTMLInputElement>(label, "input[type='number']");
    for (const [typed, kept] of [
      ["2.9", 2],
      ["-3", 1],
      ["abc", 1],
    ] as const) {
      change(copies, typed);
      expect(copies.value).toBe(String(kept));
      expect(getStationProfile("label").copies).toBe(kept);
    }
    change(within<HTMLInputElement>(label, "input[type='checkbox']"), true);
    expect(getStationProfile("label").autoprint).toBe(true);
  });
});

describe("inside the desktop host", () => {
  it("shows the printers as tiles while loading only once", async () => {
    let answer!: (printers: unknown) => void;
    const host = fakeHost({ list_printers: () => new Promise((resolve) => (answer = resolve)) });
    host.install();
    setStationProfile("label", { printer: "Zebra_alt" });
    mount();
    expect(within(root, ".profile-cards").textContent).toBe("Drucker laden …");
    answer(PRINTERS);
    await settle();

    const label = card("label");
    const tiles = [...label.querySelectorAll(".choice-tile")].map((tile) => [
      tile.querySelector(".choice-tile-label")!.textContent,
      tile.querySelector(".choice-tile-hint")!.textContent,
      tile.getAttribute("aria-checked"),
    ]);
    expect(tiles).toEqual([
      ["Kein fester Drucker", "OS-Dialog beim Drucken", "false"],
      ["Zebra_GK420d", "System-Drucker", "false"],
      ["HP_LaserJet", "Standarddrucker", "false"],
      ["Zebra_alt", "nicht gefunden", "true"],
    ]);
    expect(within(label, ".profile-status").textContent).toBe("nicht gefunden");
    expect(within(root, ".printer-banner").hidden).toBe(true);

    within<HTMLButtonElement>(label, ".choice-tile[data-value='Zebra_GK420d']").click();
    expect(getStationProfile("label").printer).toBe("Zebra_GK420d");
    expect(within(label, ".profile-status").textContent).toBe("bereit");
    expect([...label.querySelectorAll(".choice-tile-label")].map((tile) => tile.textContent)).toEqual(["Kein fester Drucker", "Zebra_GK420d", "HP_LaserJet"]);
    expect(within(label, ".choice-tile.is-selected").textContent).toContain("Zebra_GK420d");
    expect(host.calls.filter((call) => call.command === "list_printers")).toHaveLength(1);
  });

  it("says so when the system has no printer, and keeps the list", async () => {
    await withHost({ list_printers: () => [] });
    expect(within(root, ".printer-banner").textContent).toBe(
      "⚠ Kein System-Drucker gefunden. Bitte einen Drucker am Betriebssystem einrichten — danach diese Seite erneut öffnen.",
    );
    const [printer] = selects(card("label"));
    expect(printer.disabled).toBe(false);
    expect(root.querySelector(".choice-tile")).toBeNull();
  });

  it("reports a failed printer list and still draws the cards", async () => {
    await withHost({
      list_printers: () => {
        throw "CUPS-Dienst nicht erreichbar";
      },
    });
    expect(within(root, ".printer-banner").textContent).toBe("Drucker konnten nicht geladen werden.");
    expect(toasts()).toEqual([["Drucker", "CUPS-Dienst nicht erreichbar", "toast toast-error"]]);
    expect(root.querySelectorAll(".profile-card")).toHaveLength(3);
  });

  it("drops the printer list when the view was left before it arrived", async () => {
    let answer!: (printers: unknown) => void;
    fakeHost({ list_printers: () => new Promise((resolve) => (answer = resolve)) }).install();
    mount();
    teardown!();
    teardown = null;
    answer(PRINTERS);
    await settle();
    expect(root.querySelector(".profile-card")).toBeNull();
  });

  describe("test page", () => {
    it("sends the test ZPL to a label printer", async () => {
      setStationProfile("label", { printer: "Zebra_GK420d" });
      const host = await withHost({ print_raw: () => null });
      within<HTMLButtonElement>(card("label"), ".test-page-button").click();
      await settle();
      const print = host.calls.find((call) => call.command === "print_raw")!;
      expect(print.args?.printer).toBe("Zebra_GK420d");
      expect(decoded(print.args?.dataBase64)).toBe(TEST_PAGE_ZPL);
      expect(toasts()).toEqual([[null, "Testseite an „Zebra_GK420d“ gesendet.", "toast toast-ok"]]);
    });

    it("prints the test PDF with the profile's settings", async () => {
      setStationProfile("slip", { printer: "HP_LaserJet", size: "100x70" });
      const host = await withHost({ print_pdf_silent: () => null });
      within<HTMLButtonElement>(card("slip"), ".test-page-button").click();
      await settle();
      const print = host.calls.find((call) => call.command === "print_pdf_silent")!;
      expect(decoded(print.args?.dataBase64)).toContain("/MediaBox [0 0 200 100]");
      expect(print.args?.settings).toEqual({ size: "100x70", scaling: "fit", orientation: "auto", cropWhitespace: false });
    });

    it("warns without a printer and reports a refused job", async () => {
      setStationProfile("return", { printer: "HP_LaserJet" });
      await withHost({
        print_pdf_silent: () => {
          throw "Drucker nicht gefunden: HP_LaserJet";
        },
      });
      within<HTMLButtonElement>(card("slip"), ".test-page-button").click();
      within<HTMLButtonElement>(card("return"), ".test-page-button").click();
      await settle();
      expect(toasts()).toEqual([
        [null, "Kein Drucker im Profil gewählt — Testdruck nicht möglich.", "toast toast-warn"],
        ["Testdruck", "Drucker nicht gefunden: HP_LaserJet", "toast toast-error"],
      ]);
    });
  });
});

describe("reprinting a location label", () => {
  const reprint = () => within(root, ".reprint-card");
  const field = (name: string) => within<HTMLInputElement & HTMLSelectElement>(reprint(), `[name='${name}']`);
  const button = (text: string) => [...reprint().querySelectorAll("button")].find((candidate) => candidate.textContent === text)!;
  const type = (code: string) => {
    field("code").value = code;
    field("code").dispatchEvent(new Event("input", { bubbles: true }));
  };

  it("previews the code as the label will show it", () => {
    mount();
    const preview = within(reprint(), ".label-preview");
    expect(preview.textContent).toBe("Code eingeben oder scannen — die Vorschau erscheint hier.");
    expect(field("code").placeholder).toBe("z. B. A-01-03");
    type("Fach-Größe");
    expect(preview.textContent).toBe("Nur Buchstaben, Ziffern und einfache Satzzeichen (keine Umlaute).");
    type(" A-01-03 ");
    expect(within(preview, "svg").getAttribute("width")).toBe("110");
    expect(within(preview, ".label-preview-kind").textContent).toBe("Regalplatz");
    expect(within(preview, ".label-preview-code").textContent).toBe("A-01-03");
    expect(button("⎙ Alle 4 Seiten").hidden).toBe(true);
    change(field("kind"), "box");
    expect(field("code").placeholder).toBe("Barcode der Box, z. B. LU000123");
    expect(button("⎙ Alle 4 Seiten").hidden).toBe(false);
    expect(button("⎙ Alle 4 Seiten").title).toBe("Vier Etiketten, eins je Seite der Box");
  });

  it("takes a scanned code while mounted, and no more after being left", () => {
    mount();
    dispatchStationScan("P-12");
    expect(field("code").value).toBe("P-12");
    expect(within(reprint(), ".label-preview-code").textContent).toBe("P-12");
    teardown!();
    teardown = null;
    dispatchStationScan("P-13");
    expect(field("code").value).toBe("P-12");
  });

  it("prints on the label printer in the label profile's size", async () => {
    setStationProfile("label", { printer: "Zebra_GK420d", format: "zpl", size: "100x70" });
    const host = await withHost({ print_raw: () => null });
    change(field("kind"), "pallet");
    type("P-12");
    change(field("count"), "150");
    expect(field("count").value).toBe("99");
    button("⎙ Etikett drucken").click();
    await settle();
    change(field("kind"), "box");
    type("LU000123");
    button("⎙ Alle 4 Seiten").click();
    await settle();

    const prints = host.calls.filter((call) => call.command === "print_raw");
    expect(prints.map((call) => call.args?.printer)).toEqual(["Zebra_GK420d", "Zebra_GK420d"]);
    expect(decoded(prints[0].args?.dataBase64)).toBe(locationLabelZpl({ kind: "pallet", code: "P-12", size: "100x70", copies: 99 }));
    expect(decoded(prints[1].args?.dataBase64)).toBe(boxSideLabelsZpl({ code: "LU000123", size: "100x70" }));
    expect(toasts().map(([, message]) => message)).toEqual([
      "Etikett P-12 an „Zebra_GK420d“ gesendet.",
      "4 Box-Etiketten LU000123 an „Zebra_GK420d“ gesendet.",
    ]);
  });

  it.each([
    ["a bad code", true, { printer: "Zebra", format: "zpl" }, "~JA", ["Etikett", "Die Zeichen ^ und ~ sind im Code nicht erlaubt."]],
    ["browser mode", false, { printer: "Zebra", format: "zpl" }, "A-01", [null, "Drucken nur in der Desktop-App möglich."]],
    [
      "a PDF label profile",
      true,
      { printer: "Zebra", format: "pdf" },
      "A-01",
      [null, "Etiketten gehen an den Etikettendrucker: im Profil „Versandlabel“ einen Drucker mit Format ZPL wählen."],
    ],
    [
      "no label printer",
      true,
      { printer: "", format: "zpl" },
      "A-01",
      [null, "Etiketten gehen an den Etikettendrucker: im Profil „Versandlabel“ einen Drucker mit Format ZPL wählen."],
    ],
  ] as const)("prints nothing with %s", async (_case, insideHost, profile, code, warning) => {
    setStationProfile("label", profile);
    const host = fakeHost({ list_printers: () => PRINTERS });
    if (insideHost) host.install();
    mount();
    await settle();
    type(code);
    button("⎙ Etikett drucken").click();
    await settle();
    expect(host.calls.filter((call) => call.command === "print_raw")).toEqual([]);
    expect(toasts()).toEqual([[...warning, "toast toast-warn"]]);
  });

  it("reports a refused print job", async () => {
    setStationProfile("label", { printer: "Zebra", format: "zpl" });
    await withHost({
      print_raw: () => {
        throw "Drucker nicht gefunden: Zebra";
      },
    });
    type("A-01");
    button("⎙ Etikett drucken").click();
    await settle();
    expect(toasts()).toEqual([["Etikett", "Drucker nicht gefunden: Zebra", "toast toast-error"]]);
  });
});
