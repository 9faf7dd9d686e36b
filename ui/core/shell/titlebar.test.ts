// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { HostBridge } from "../host.js";
import { HAS_TITLEBAR_CLASS, initTitlebar } from "./titlebar.js";

/** The window part of the host bridge, with a maximised state and resize notifications. */
function fakeBridge({ failing = false } = {}) {
  let maximized = false;
  const resized = new Set<() => void>();
  const outcome = <T>(value: T) => (failing ? Promise.reject(new Error("Fenster weg")) : Promise.resolve(value));
  const window = {
    minimize: vi.fn(() => outcome(undefined)),
    close: vi.fn(() => outcome(undefined)),
    toggleMaximize: vi.fn(() => {
      maximized = !maximized;
      return outcome(undefined);
    }),
    isMaximized: vi.fn(() => outcome(maximized)),
    onResized: (callback: () => void) => {
      resized.add(callback);
      return () => resized.delete(callback);
    },
  };
  const bridge = { version: "1.4.2", window } as unknown as HostBridge;
  return {
    bridge,
    window,
    /** What the window manager does: maximise from outside, then notify. */
    maximizeFromOutside(value: boolean) {
      maximized = value;
      for (const callback of resized) callback();
    },
  };
}

const button = (label: string) => document.querySelector<HTMLButtonElement>(`.titlebar-button[aria-label="${label}"]`);
const settle = () => new Promise((done) => setTimeout(done, 0));

beforeEach(() => {
  document.body.replaceChildren(Object.assign(document.createElement("div"), { id: "app" }));
  document.documentElement.classList.remove(HAS_TITLEBAR_CLASS);
});

describe("initTitlebar", () => {
  it("mounts nothing outside the desktop host", () => {
    expect(initTitlebar(null)).toBe(false);
    expect(document.querySelector(".titlebar")).toBeNull();
    expect(document.documentElement.classList.contains(HAS_TITLEBAR_CLASS)).toBe(false);
  });

  it("puts the bar first in the page once, with drag regions that leave the buttons out", () => {
    const { bridge } = fakeBridge();
    expect(initTitlebar(bridge)).toBe(true);
    expect(initTitlebar(bridge)).toBe(true);
    const bars = document.querySelectorAll(".titlebar");
    expect(bars).toHaveLength(1);
    expect(document.body.firstElementChild).toBe(bars[0]);
    expect(document.documentElement.classList.contains(HAS_TITLEBAR_CLASS)).toBe(true);
    expect(bars[0].querySelector(".titlebar-name")!.textContent).toBe("Quarlon WMS · Packtisch");
    for (const selector of [".titlebar", ".titlebar-left", ".titlebar-mark", ".titlebar-name"]) {
      expect(document.querySelector(selector)!.hasAttribute("data-drag-region")).toBe(true);
    }
    const buttons = Array.from(document.querySelectorAll<HTMLButtonElement>(".titlebar-button"));
    expect(buttons.map((item) => [item.title, item.getAttribute("aria-label")])).toEqual([
      ["Minimieren", "Minimieren"],
      ["Maximieren", "Maximieren"],
      ["Schließen", "Schließen"],
    ]);
    expect(buttons.every((item) => item.hasAttribute("data-no-drag") && !item.hasAttribute("data-drag-region"))).toBe(true);
    expect(buttons[2].classList.contains("titlebar-close")).toBe(true);
  });

  it("acts on the window and shows restore while maximised, also when maximised from outside", async () => {
    const host = fakeBridge();
    initTitlebar(host.bridge);
    await settle();
    button("Minimieren")!.click();
    button("Schließen")!.click();
    expect(host.window.minimize).toHaveBeenCalledTimes(1);
    expect(host.window.close).toHaveBeenCalledTimes(1);

    button("Maximieren")!.click();
    await settle();
    expect(host.window.toggleMaximize).toHaveBeenCalledTimes(1);
    const restore = button("Wiederherstellen")!;
    expect(restore.title).toBe("Wiederherstellen");
    expect(restore.querySelectorAll(".titlebar-glyph:not([hidden])")).toHaveLength(1);

    host.maximizeFromOutside(false);
    await settle();
    expect(button("Maximieren")).not.toBeNull();
    host.maximizeFromOutside(true);
    await settle();
    expect(button("Wiederherstellen")).not.toBeNull();
  });

  it("ignores failing window commands", async () => {
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    try {
      const host = fakeBridge({ failing: true });
      initTitlebar(host.bridge);
      button("Minimieren")!.click();
      button("Maximieren")!.click();
      button("Schließen")!.click();
      await settle();
      await settle();
      expect(unhandled).not.toHaveBeenCalled();
      expect(button("Maximieren")).not.toBeNull();
    } finally {
      process.off("unhandledRejection", unhandled);
    }
  });
});
