// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { watchLeaks, type LeakWatch } from "../../core/kit/leak-check.fixture.js";
import type { Release } from "../../core/kit/logic/release.js";
import type { ViewContext } from "../../core/shell/view-contract.js";
import { deferred, fakeScaleHost, type FakeScaleHost } from "../../devices/scale/scale-bridge.fixture.js";
import { SCALE_CONFIG_KEY } from "../../devices/scale/logic/scale-config.js";
import { createScaleView } from "./scale-view.js";

const TODAY = new Date(2026, 2, 10, 9, 0);
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

let root: HTMLElement;
let teardown: Release | undefined;
let hosts: FakeScaleHost[];
let leaks: LeakWatch;

function mountView({ host = null as FakeScaleHost | null, stored = undefined as object | undefined } = {}) {
  if (host) {
    window.__QUARLON__ = host.bridge;
    hosts.push(host);
  }
  if (stored) localStorage.setItem(SCALE_CONFIG_KEY, JSON.stringify(stored));
  root = document.body.appendChild(document.createElement("div"));
  teardown = createScaleView({ today: () => TODAY }).mount(root, {} as ViewContext) as Release;
}

function hostWithPorts(...names: string[]): FakeScaleHost {
  const host = fakeScaleHost();
  host.answer("list_serial_ports", () => names.map((name) => ({ name })));
  return host;
}

const stored = () => JSON.parse(localStorage.getItem(SCALE_CONFIG_KEY) ?? "null");
const text = (selector: string) => root.querySelector(selector)?.textContent ?? null;
const button = (label: string) => [...root.querySelectorAll("button")].find((item) => item.textContent === label) as HTMLButtonElement;
const toasts = () => [...document.querySelectorAll(".toast")].map((item) => [item.className.replace("toast toast-", ""), item.textContent]);

/** The control of the field with this label. */
function control<T extends HTMLElement>(label: string): T {
  const field = [...root.querySelectorAll(".scale-field")].find((item) => item.querySelector(".scale-field-label")?.textContent === label);
  if (!field) throw new Error(`no field ${label}`);
  return field.querySelector("select, input") as T;
}

function choose(label: string, value: string): void {
  const element = control<HTMLSelectElement | HTMLInputElement>(label);
  element.value = value;
  element.dispatchEvent(new Event("change", { bubbles: true }));
}

const options = (label: string) => [...control<HTMLSelectElement>(label).options].map((option) => option.textContent);
const tile = (label: string) =>
  [...root.querySelectorAll<HTMLButtonElement>(".choice-tile")].find((item) => item.querySelector(".choice-tile-label")?.textContent === label)!;

beforeEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
  teardown = undefined;
  hosts = [];
  leaks = watchLeaks({ "scale streams": () => hosts.reduce((open, host) => open + host.openStreams().length, 0) });
});
afterEach(async () => {
  try {
    void teardown?.();
    await settle();
    expect(leaks.leftovers(root)).toEqual([]);
  } finally {
    leaks.stop();
    delete window.__QUARLON__;
  }
});

describe("scale view in browser mode", () => {
  it("draws the card at once with port choice, search and test disabled", () => {
    mountView();
    expect(root.querySelector(".loading")).toBeNull();
    expect(text(".scale-notices")).toBe("");
    expect(text(".scale-card-titles")).toBe("PostwaageLokal mit diesem Packtisch verbunden");
    expect(text(".scale-status")).toBe("Nicht verbunden");
    expect(control<HTMLSelectElement>("Serieller Port").disabled).toBe(true);
    expect(button("Waage finden").disabled).toBe(true);
    expect(button("⚖ Test wiegen").disabled).toBe(true);
    expect(button("Waage finden").title).toBe("Automatische Suche ist nur in der Desktop-App möglich.");
    expect(text(".scale-reading")).toBe("— g");
    expect(text(".scale-port-line")).toBe("Noch kein Anschluss gewählt");
    expect([...root.querySelectorAll(".scale-section-title")].map((item) => item.textContent)).toEqual([
      "Welche Waage steht hier?",
      "1 · Verbindung",
      "2 · Was zählt als gültiges Gewicht?",
      "Waage vorbereiten",
      "Aktueller Messwert",
    ]);
    expect(options("Geschwindigkeit (Baud)")).toEqual(["1200", "2400", "4800", "9600 — Standard", "19200"]);
    expect(options("Parität")).toEqual(["Keine (N)", "Gerade (E)", "Ungerade (O)"]);
    expect(options("Protokoll")).toEqual(["Standard-RS232 (empfohlen)", "KCP / MT-SICS"]);
    expect(options("Anzeige-Einheit")).toEqual(["Kilogramm (kg)", "Gramm (g)"]);
    expect(text(".scale-profile-note")).toBe("Standardprofil: 8N1 · passive, kontinuierliche Datenausgabe.");
    expect(tile("KERN DE 24K2A").getAttribute("aria-checked")).toBe("true");
  });
});

describe("scale view: the port list", () => {
  it("shows the loading notice, then the ports with a stored port that is missing", async () => {
    const host = hostWithPorts("/dev/ttyUSB0", "/dev/ttyS0");
    mountView({ host, stored: { schemaVersion: 2, port: "/dev/ttyUSB9", enabled: true } });
    expect(text(".scale-card-area")).toBe("Serielle Ports laden …");
    await settle();
    expect(options("Serieller Port")).toEqual(["— Kein Port (keine Waage) —", "/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyUSB9 (nicht gefunden)"]);
    expect(control<HTMLSelectElement>("Serieller Port").value).toBe("/dev/ttyUSB9");
    expect(text(".scale-status")).toBe("Eingerichtet");
    expect(text(".scale-port-line")).toBe("Anschluss /dev/ttyUSB9");
    expect(text(".scale-notices")).toBe("");
  });

  it("asks to plug in the adapter when there is no port", async () => {
    mountView({ host: hostWithPorts() });
    await settle();
    expect(text(".scale-notice")).toBe("⚠ Kein serieller Port gefunden. USB-auf-RS232-Adapter anstecken, Waage einschalten und dann Waage finden drücken.");
    expect(text(".scale-notice strong")).toBe("Waage finden");
  });

  it("says when the ports cannot be loaded, and still offers the card", async () => {
    const host = fakeScaleHost();
    host.answer("list_serial_ports", () => {
      throw "Befehl list_serial_ports fehlt";
    });
    mountView({ host });
    await settle();
    expect(text(".scale-notice")).toBe("Serielle Ports konnten nicht geladen werden.");
    expect(toasts()).toEqual([["error", "WaageBefehl list_serial_ports fehlt"]]);
    expect(button("Waage finden").disabled).toBe(false);
  });
});

describe("scale view: every input writes through at once", () => {
  it("sets the model's line settings by tile and redraws for the protocol", async () => {
    mountView({ host: hostWithPorts("/dev/ttyUSB0"), stored: { schemaVersion: 2, baud: 4800, dataBits: 7 } });
    await settle();
    tile("KCP / MT-SICS").click();
    expect(stored()).toMatchObject({ protocol: "kern-kcp", command: "SIR", baud: 4800, dataBits: 7 });
    expect(tile("KCP / MT-SICS").getAttribute("aria-checked")).toBe("true");
    expect(root.querySelector(".scale-profile-note")).toBeNull();
    expect(control<HTMLInputElement>("KCP-Kommando").placeholder).toBe("SIR");
    expect(text(".scale-guide")).toContain("Die automatische Suche erkennt eine KCP-Waage nur, wenn sie bereits von sich aus sendet.");

    choose("KCP-Kommando", "  si ");
    expect(stored().command).toBe("SI");
    expect(control<HTMLInputElement>("KCP-Kommando").value).toBe("SI");

    tile("KERN DE 24K2A").click();
    expect(stored()).toMatchObject({ protocol: "kern-de-legacy", baud: 9600, dataBits: 8, parity: "none", stopBits: 1, command: "SI" });
    expect(() => control("KCP-Kommando")).toThrow();
    expect(text(".scale-guide")).toContain("Pr → AU PC");
  });

  it("warns when the line settings leave 8N1, and keeps the advanced settings unfolded across a redraw", async () => {
    mountView({ host: hostWithPorts("/dev/ttyUSB0") });
    await settle();
    const details = root.querySelector<HTMLDetailsElement>(".scale-advanced")!;
    details.open = true;
    details.dispatchEvent(new Event("toggle"));
    choose("Parität", "odd");
    expect(stored().parity).toBe("odd");
    expect(text(".scale-profile-note")).toBe("Achtung: Diese Auswahl weicht vom empfohlenen Standard 8N1 ab.");
    choose("Protokoll", "kern-kcp");
    expect(stored().protocol).toBe("kern-kcp");
    expect(root.querySelector<HTMLDetailsElement>(".scale-advanced")!.open).toBe(true);
    expect(root.querySelector(".scale-profile-note")).toBeNull();
  });

  it("stores port, speed, unit and the take-over switch, and shows the status", async () => {
    mountView({ host: hostWithPorts("/dev/ttyUSB0") });
    await settle();
    choose("Serieller Port", "/dev/ttyUSB0");
    choose("Geschwindigkeit (Baud)", "19200");
    choose("Anzeige-Einheit", "g");
    expect(text(".scale-status")).toBe("Nicht verbunden");
    const enabled = root.querySelector<HTMLInputElement>(".scale-enable input")!;
    enabled.click();
    expect(stored()).toMatchObject({ port: "/dev/ttyUSB0", baud: 19200, unit: "g", enabled: true });
    expect(text(".scale-status")).toBe("Eingerichtet");
    expect(text(".scale-port-line")).toBe("Anschluss /dev/ttyUSB0");
    choose("Serieller Port", "");
    expect(text(".scale-status")).toBe("Nicht verbunden");
  });

  it("shows the normalised load limits and the calibration status", () => {
    mountView({ stored: { schemaVersion: 2, calibratedUntil: "2026-03-01" } });
    expect(text(".scale-calibration")).toBe("Eichung seit 01.03.2026 abgelaufen");
    expect(root.querySelector(".scale-calibration")!.classList.contains("scale-tone-danger")).toBe(true);

    choose("Mindestlast (g)", "40.4");
    choose("Höchstlast (g)", "-5");
    expect(control<HTMLInputElement>("Mindestlast (g)").value).toBe("40");
    expect(control<HTMLInputElement>("Höchstlast (g)").value).toBe("");
    expect(stored()).toMatchObject({ minLoadG: 40, maxLoadG: null });

    const date = root.querySelector<HTMLInputElement>(".date-input")!;
    date.value = "20.03.2026";
    date.dispatchEvent(new Event("change", { bubbles: true }));
    expect(stored().calibratedUntil).toBe("2026-03-20");
    expect(text(".scale-calibration")).toBe("Eichung läuft am 20.03.2026 ab (in 10 Tagen)");
    expect(root.querySelector(".scale-calibration")!.classList.contains("scale-tone-warn")).toBe(true);

    date.value = "31.02.2026";
    date.dispatchEvent(new Event("change", { bubbles: true }));
    expect(stored().calibratedUntil).toBe("2026-03-20");
  });
});

describe("scale view: Test wiegen", () => {
  it("streams the configured scale, also when not enabled, and shows whole grams with stability and load warning", async () => {
    const host = hostWithPorts("/dev/ttyUSB0");
    mountView({ host, stored: { schemaVersion: 2, port: "/dev/ttyUSB0", baud: 4800, unit: "g", minLoadG: 40, maxLoadG: 24000 } });
    await settle();
    button("⚖ Test wiegen").click();
    expect(text(".scale-reading")).toBe("… g");
    await settle();
    expect(host.commands("start_scale_stream")).toEqual([
      {
        port: "/dev/ttyUSB0",
        baud: 4800,
        dataBits: 8,
        parity: "none",
        stopBits: 1,
        command: "SIR",
        protocol: "kern-de-legacy",
        unit: "g",
        onWeight: "channel 1",
      },
    ]);

    host.push({ grams: 1234.5, stable: false });
    expect(text(".scale-reading")).toBe("1235 g");
    expect(text(".scale-stability")).toBe("schwankt …");
    host.push({ grams: 25000, stable: true });
    expect(text(".scale-reading")).toBe("25000 g");
    expect(text(".scale-stability")).toBe("stabil");
    expect(text(".scale-limit-warning")).toBe("Über der Höchstlast der Waage (24000 g) — Anzeige nicht verlässlich.");
    host.push({ grams: "kaputt" });
    expect(text(".scale-reading")).toBe("— g");
    host.push({ grams: 12, stable: true });
    expect(text(".scale-limit-warning")).toBe("Unter der Mindestlast der Waage (40 g) — Anzeige nicht verlässlich.");

    button("■ Stop").click();
    expect(text(".scale-reading")).toBe("— g");
    expect(root.querySelector<HTMLElement>(".scale-limit-warning")!.hidden).toBe(true);
    host.push({ grams: 700, stable: true });
    expect(text(".scale-reading")).toBe("— g");
    await settle();
    expect(host.commands("stop_scale_stream")).toEqual([{ streamId: 1 }]);
  });

  it("keeps one test stream: a second test ends the first", async () => {
    const host = hostWithPorts("/dev/ttyUSB0");
    mountView({ host, stored: { schemaVersion: 2, port: "/dev/ttyUSB0" } });
    await settle();
    button("⚖ Test wiegen").click();
    await settle();
    const first = host.channels[0];
    button("⚖ Test wiegen").click();
    host.push({ grams: 100, stable: true }, first);
    expect(text(".scale-reading")).toBe("… g");
    await settle();
    expect(host.commands("stop_scale_stream")).toEqual([{ streamId: 1 }]);
    expect(host.commands("start_scale_stream")).toHaveLength(2);
  });

  it("refuses without a port", async () => {
    const host = hostWithPorts("/dev/ttyUSB0");
    mountView({ host });
    await settle();
    button("⚖ Test wiegen").click();
    expect(toasts()).toEqual([["warn", "Kein Port gewählt — Test nicht möglich."]]);
    expect(host.commands("start_scale_stream")).toEqual([]);
  });
});

describe("scale view: Waage finden", () => {
  it("ends the test, frees the port, and saves what was found", async () => {
    const host = hostWithPorts("/dev/ttyS0");
    const detection = deferred<unknown>();
    host.answer("auto_detect_scale", () => detection.promise);
    mountView({ host, stored: { schemaVersion: 2, port: "/dev/ttyS0", protocol: "kern-kcp", dataBits: 7, parity: "even", stopBits: 2, unit: "g" } });
    await settle();
    button("⚖ Test wiegen").click();
    await settle();

    const search = root.querySelector<HTMLButtonElement>(".scale-search")!;
    search.click();
    expect(search.disabled).toBe(true);
    expect(search.textContent).toBe("Waage wird gesucht …");
    expect(text(".scale-reading")).toBe("— g");
    await settle();
    expect(host.calls.map((call) => call.command)).toEqual([
      "list_serial_ports",
      "start_scale_stream",
      "stop_scale_stream",
      "stop_scale_stream",
      "auto_detect_scale",
    ]);
    expect(host.commands("stop_scale_stream")).toEqual([{ streamId: 1 }, {}]);

    detection.resolve({ port: "/dev/ttyUSB0", baud: 4800, protocol: "kern-de-legacy", unit: "kg", unitDetected: false });
    await settle();
    expect(stored()).toMatchObject({
      enabled: true,
      port: "/dev/ttyUSB0",
      baud: 4800,
      protocol: "kern-de-legacy",
      unit: "g",
      dataBits: 8,
      parity: "none",
      stopBits: 1,
    });
    expect(toasts()).toEqual([["ok", "Waage gefunden: /dev/ttyUSB0 · 4800 Baud · Standard-RS232"]]);
    expect(control<HTMLSelectElement>("Serieller Port").value).toBe("/dev/ttyUSB0");
    expect(options("Serieller Port")).toEqual(["— Kein Port (keine Waage) —", "/dev/ttyS0", "/dev/ttyUSB0"]);
    expect(text(".scale-status")).toBe("Eingerichtet");
    expect(button("Waage finden").disabled).toBe(false);
  });

  it("takes a detected unit and names a KCP scale", async () => {
    const host = hostWithPorts("/dev/ttyUSB0");
    host.answer("auto_detect_scale", () => ({ port: "/dev/ttyUSB0", baud: 9600, protocol: "kern-kcp", unit: "g", unitDetected: true }));
    mountView({ host });
    await settle();
    button("Waage finden").click();
    await settle();
    expect(stored()).toMatchObject({ protocol: "kern-kcp", unit: "g" });
    expect(toasts()).toEqual([["ok", "Waage gefunden: /dev/ttyUSB0 · 9600 Baud · KCP"]]);
  });

  it("says when no scale sends, and shows a failure under its title; the button comes back either way", async () => {
    const host = hostWithPorts("/dev/ttyUSB0");
    mountView({ host });
    await settle();
    const search = button("Waage finden");
    search.click();
    await settle();
    expect(toasts()).toEqual([["warn", "Keine sendende Waage gefunden. Bitte kontinuierliche Datenausgabe an der Waage aktivieren."]]);
    expect([search.disabled, search.textContent]).toEqual([false, "Waage finden"]);

    host.answer("auto_detect_scale", () => {
      throw "Serielle Ports konnten nicht aufgezählt werden.";
    });
    search.click();
    await settle();
    expect(toasts()[1]).toEqual(["error", "Waage automatisch findenSerielle Ports konnten nicht aufgezählt werden."]);
    expect([search.disabled, search.textContent]).toEqual([false, "Waage finden"]);
    expect(stored()).toBeNull();
  });
});

describe("scale view: leaving", () => {
  it("stops the test stream exactly once and anything else still running, and drops late frames", async () => {
    const host = hostWithPorts("/dev/ttyUSB0");
    mountView({ host, stored: { schemaVersion: 2, port: "/dev/ttyUSB0" } });
    await settle();
    button("⚖ Test wiegen").click();
    await settle();
    void teardown!();
    host.push({ grams: 800, stable: true });
    await settle();
    expect(text(".scale-reading")).toBe("… g");
    expect(host.commands("stop_scale_stream")).toEqual([{}, { streamId: 1 }]);
  });

  it("stops a test whose start is still under way", async () => {
    const host = hostWithPorts("/dev/ttyUSB0");
    const started = deferred<number>();
    host.answer("start_scale_stream", () => started.promise);
    mountView({ host, stored: { schemaVersion: 2, port: "/dev/ttyUSB0" } });
    await settle();
    button("⚖ Test wiegen").click();
    void teardown!();
    started.resolve(4);
    await settle();
    expect(host.commands("stop_scale_stream")).toEqual([{}, { streamId: 4 }]);
  });

  it("drops a port list or a detection that answers after the view was left", async () => {
    const host = fakeScaleHost();
    const listing = deferred<unknown>();
    host.answer("list_serial_ports", () => listing.promise);
    mountView({ host });
    void teardown!();
    listing.reject("zu spät");
    await settle();
    expect(toasts()).toEqual([]);
    expect(text(".scale-card-area")).toBe("Serielle Ports laden …");

    const detecting = fakeScaleHost();
    const detection = deferred<unknown>();
    detecting.answer("auto_detect_scale", () => detection.promise);
    mountView({ host: detecting });
    await settle();
    button("Waage finden").click();
    await settle();
    void teardown!();
    detection.resolve({ port: "/dev/ttyUSB0", baud: 9600, protocol: "kern-de-legacy", unit: "kg", unitDetected: true });
    await settle();
    expect(toasts()).toEqual([]);
    expect(stored()).toBeNull();
  });
});
