// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { initScanner } from "./scanner.js";
import { bindHidScanField } from "./scan-field.js";
import type { ScannerTimers } from "./scanner-options.js";

/** A manual clock: time only moves when the test says so, due timers run in order. */
function fakeClock() {
  let time = 1000;
  let sequence = 0;
  const pending = new Map<number, { at: number; callback: () => void }>();
  const timers: ScannerTimers = {
    setTimeout: (callback, ms) => {
      pending.set(++sequence, { at: time + ms, callback });
      return sequence;
    },
    clearTimeout: (handle) => pending.delete(handle as number),
  };
  const advanceTo = (target: number) => {
    for (;;) {
      const due = [...pending.entries()].filter(([, timer]) => timer.at <= target).sort((a, b) => a[1].at - b[1].at || a[0] - b[0])[0];
      if (!due) break;
      pending.delete(due[0]);
      time = due[1].at;
      due[1].callback();
    }
    time = target;
  };
  return { now: () => time, timers, advanceTo, advance: (ms: number) => advanceTo(time + ms) };
}

let clock: ReturnType<typeof fakeClock>;
let scans: string[];
let stop: () => void;

/** Presses a key on the focused element, as the engine would dispatch it. */
function press(key: string, init: KeyboardEventInit = {}): KeyboardEvent {
  const target = document.activeElement ?? document.body;
  const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

/** Types text at a fixed gap; returns the events. */
function type(text: string, gapMs = 10): KeyboardEvent[] {
  return [...text].map((ch, index) => {
    if (index > 0) clock.advance(gapMs);
    return press(ch);
  });
}

/** Records which key presses reached an element's own listeners. */
function reached(element: EventTarget): string[] {
  const keys: string[] = [];
  element.addEventListener("keydown", (event) => keys.push((event as KeyboardEvent).key));
  return keys;
}

function mount<T extends HTMLElement>(element: T): T {
  document.body.appendChild(element);
  return element;
}

function select(...labels: string[]): HTMLSelectElement {
  const element = document.createElement("select");
  for (const label of labels) {
    const option = document.createElement("option");
    option.textContent = label;
    element.appendChild(option);
  }
  return mount(element);
}

beforeEach(() => {
  document.body.replaceChildren();
  clock = fakeClock();
  scans = [];
  stop = initScanner((code) => scans.push(code), { now: clock.now, timers: clock.timers });
});

afterEach(() => stop());

describe("global capture, nothing focused", () => {
  it("delivers twelve characters at 10 ms plus Enter as one scan; the Enter reaches nothing", () => {
    const atDocument = reached(document);
    type("ABC123456789");
    clock.advance(10);
    const enter = press("Enter");
    expect(scans).toEqual(["ABC123456789"]);
    expect(enter.defaultPrevented).toBe(true);
    expect(atDocument).not.toContain("Enter");
    clock.advance(1000);
    expect(scans).toHaveLength(1);
  });

  it("delivers a burst ended by a pause once the pause (plus lateness) has passed", () => {
    type("LP-0042");
    clock.advance(127);
    expect(scans).toEqual([]);
    clock.advance(1);
    expect(scans).toEqual(["LP-0042"]);
  });

  it("splits at a 60 ms gap and drops a single character before it", () => {
    press("X");
    clock.advance(60);
    type("12345");
    clock.advance(10);
    press("Enter");
    expect(scans).toEqual(["12345"]);
  });

  it("never turns human typing into a scan and lets its Enter through", () => {
    type("4711", 150);
    clock.advance(150);
    expect(press("Enter").defaultPrevented).toBe(false);
    clock.advance(1000);
    expect(scans).toEqual([]);
  });

  it("trims the code and drops a code of blanks", () => {
    type(" AB ");
    press("Enter");
    type("   ");
    press("Enter");
    expect(scans).toEqual(["AB"]);
  });

  it("delivers nothing after stop", () => {
    stop();
    type("ABC");
    press("Enter");
    clock.advance(1000);
    expect(scans).toEqual([]);
  });
});

describe("shielded elements", () => {
  let button: HTMLButtonElement;
  let atButton: string[];

  beforeEach(() => {
    button = mount(document.createElement("button"));
    atButton = reached(button);
    button.focus();
  });

  it("takes a burst with Enter away from a focused button", () => {
    type("ABC123456789");
    clock.advance(10);
    const enter = press("Enter");
    expect(scans).toEqual(["ABC123456789"]);
    expect(enter.defaultPrevented).toBe(true);
    expect(atButton).not.toContain("Enter");
  });

  it("swallows the scanner's Enter suffix 50 ms after a burst ended by pause, but not an Enter 200 ms later", () => {
    type("ABC123456789");
    clock.advance(128);
    expect(scans).toEqual(["ABC123456789"]);
    clock.advance(50);
    expect(press("Enter").defaultPrevented).toBe(true);

    type("XYZ987");
    clock.advance(128);
    clock.advance(200);
    expect(press("Enter").defaultPrevented).toBe(false);
    expect(atButton.filter((key) => key === "Enter")).toHaveLength(1);
    expect(scans).toEqual(["ABC123456789", "XYZ987"]);
  });

  it("drops the pending suffix on any other key, so a later Enter clicks", () => {
    type("ABC123");
    clock.advance(128);
    press("Tab");
    clock.advance(10);
    expect(press("Enter").defaultPrevented).toBe(false);
  });

  it("keeps the burst through modifier keys (Shift before capitals)", () => {
    for (const ch of "AB12") {
      press("Shift");
      clock.advance(5);
      press(ch, { shiftKey: ch >= "A" });
      clock.advance(5);
    }
    press("Enter");
    expect(scans).toEqual(["AB12"]);
  });

  it("lets a single real Enter activate the button", () => {
    press("a");
    clock.advance(300);
    expect(press("Enter").defaultPrevented).toBe(false);
    expect(scans).toEqual([]);
  });

  it("swallows only a space that continues a burst", () => {
    const first = press(" ");
    clock.advance(300);
    const [a, space] = type("A B");
    expect(first.defaultPrevented).toBe(false);
    expect(a.defaultPrevented).toBe(false);
    expect(space.defaultPrevented).toBe(true);
  });

  it("ends a collection cut off by a move to another element: delivered when long enough", () => {
    const other = mount(document.createElement("button"));
    type("ABCD");
    other.focus();
    clock.advance(5);
    press("Z");
    expect(scans).toEqual(["ABCD"]);
  });

  it("lets command shortcuts pass untouched", () => {
    const copy = press("c", { ctrlKey: true });
    expect(copy.defaultPrevented).toBe(false);
    clock.advance(1000);
    expect(scans).toEqual([]);
  });

  it("shields elements by role as well", () => {
    const tile = mount(document.createElement("div"));
    tile.setAttribute("role", "radio");
    tile.tabIndex = 0;
    tile.focus();
    type("12345");
    expect(press("Enter").defaultPrevented).toBe(true);
    expect(scans).toEqual(["12345"]);
  });
});

describe("focused select", () => {
  it("changes the selection by type-ahead for a single typed character", () => {
    const element = select("Apfel", "Birne", "Kiwi");
    const changes: string[] = [];
    element.addEventListener("change", () => changes.push(element.value));
    element.focus();
    const key = press("b");
    expect(key.defaultPrevented).toBe(true);
    clock.advance(128);
    expect(element.selectedIndex).toBe(1);
    expect(changes).toEqual(["Birne"]);
    expect(scans).toEqual([]);
  });

  it("keeps the selection for a ten-character burst and delivers it as a scan", () => {
    const element = select("Apfel", "Birne", "Kiwi", "1 Stück");
    let changed = false;
    element.addEventListener("change", () => (changed = true));
    element.focus();
    const keys = type("1234567890");
    clock.advance(128);
    expect(keys.every((key) => key.defaultPrevented)).toBe(true);
    expect(element.selectedIndex).toBe(0);
    expect(changed).toBe(false);
    expect(scans).toEqual(["1234567890"]);
  });

  it("never replays a short collection that was cut off by a gap", () => {
    const element = select("Apfel", "Birne", "Kiwi");
    element.focus();
    press("b");
    clock.advance(60);
    press("x");
    clock.advance(128);
    expect(element.value).toBe("Apfel");
  });
});

describe("text entry and scan fields", () => {
  it("never produces a scan from typing into a normal text input", () => {
    const input = mount(document.createElement("input"));
    input.focus();
    type("ABC123456789");
    clock.advance(10);
    expect(press("Enter").defaultPrevented).toBe(false);
    clock.advance(1000);
    expect(scans).toEqual([]);
  });

  it("accepts two slowly typed characters on a central scan field through Enter and empties it", () => {
    const field = mount(document.createElement("input"));
    field.dataset.scan = "1";
    field.dataset.scanCentral = "1";
    field.focus();
    type("A1", 200);
    field.value = "A1";
    clock.advance(200);
    const enter = press("Enter");
    expect(scans).toEqual(["A1"]);
    expect(enter.defaultPrevented).toBe(true);
    expect(field.value).toBe("");
  });

  it("does nothing on Enter in an empty central scan field", () => {
    const field = mount(document.createElement("input"));
    field.dataset.scan = "1";
    field.dataset.scanCentral = "1";
    field.focus();
    expect(press("Enter").defaultPrevented).toBe(false);
    expect(scans).toEqual([]);
  });

  it("empties a central scan field when a burst ends by pause", () => {
    const field = mount(document.createElement("input"));
    field.dataset.scan = "1";
    field.dataset.scanCentral = "1";
    field.focus();
    type("4006381333931");
    field.value = "4006381333931";
    clock.advance(128);
    expect(scans).toEqual(["4006381333931"]);
    expect(field.value).toBe("");
  });

  it("leaves a field-bound scan field to its own capture", () => {
    const field = mount(document.createElement("input"));
    field.dataset.scan = "1";
    field.focus();
    type("ABC123");
    expect(press("Enter").defaultPrevented).toBe(false);
    clock.advance(1000);
    expect(scans).toEqual([]);
  });
});

describe("bindHidScanField", () => {
  let field: HTMLInputElement;
  let fieldScans: string[];
  let unbind: () => void;

  beforeEach(() => {
    stop();
    field = mount(document.createElement("input"));
    field.dataset.scan = "1";
    field.focus();
    fieldScans = [];
    unbind = bindHidScanField(field, (code) => fieldScans.push(code), { now: clock.now, timers: clock.timers, clearOnEmit: true });
  });

  afterEach(() => unbind());

  it("delivers a burst ended by Enter to its own callback only", () => {
    const pageScans: string[] = [];
    window.addEventListener("wms-scan", () => pageScans.push("x"));
    type("00340434161094042557");
    field.value = "00340434161094042557";
    const enter = press("Enter");
    expect(fieldScans).toEqual(["00340434161094042557"]);
    expect(enter.defaultPrevented).toBe(true);
    expect(field.value).toBe("");
    expect(pageScans).toEqual([]);
  });

  it("delivers the trimmed typed text on Enter, and a burst ended by pause", () => {
    field.value = "  A-01-03 ";
    press("Enter");
    type("B-02-04");
    clock.advance(128);
    expect(fieldScans).toEqual(["A-01-03", "B-02-04"]);
  });

  it("lets Enter on an empty field through", () => {
    expect(press("Enter").defaultPrevented).toBe(false);
    expect(fieldScans).toEqual([]);
  });

  it("delivers nothing after stop, also from a running pause timer", () => {
    type("B-02-04");
    unbind();
    clock.advance(1000);
    field.value = "X";
    press("Enter");
    expect(fieldScans).toEqual([]);
  });

  it("requires a field and a callback", () => {
    expect(() => bindHidScanField(null as unknown as HTMLInputElement, () => {})).toThrow("Scannerfeld oder Scan-Callback fehlt.");
    expect(() => bindHidScanField(field, undefined as unknown as () => void)).toThrow("Scannerfeld oder Scan-Callback fehlt.");
  });
});
