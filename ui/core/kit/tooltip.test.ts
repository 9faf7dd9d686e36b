// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { h } from "./dom.js";
import { installTooltips } from "./tooltip.js";

let release: () => void;
let button: HTMLButtonElement;
const tip = () => document.querySelector<HTMLElement>(".kit-tooltip")!;
const shownText = () => (tip().hidden ? null : tip().textContent);

beforeEach(() => {
  vi.useFakeTimers();
  button = h("button", { type: "button", title: "Auswahl neu laden" }, "↻ Aktualisieren");
  document.body.append(h("input", { "aria-label": "Code" }), button);
  release = installTooltips() as () => void;
});
afterEach(() => {
  release();
  vi.useRealTimers();
  document.body.replaceChildren();
});

/** Tab as the engine handles it: the key, then the focus moves. */
function tabTo(element: HTMLElement): void {
  document.activeElement?.dispatchEvent(new KeyboardEvent("keydown", { key: "Tab", bubbles: true }));
  element.focus();
  element.dispatchEvent(new KeyboardEvent("keyup", { key: "Tab", bubbles: true }));
}

describe("the kit's tooltip", () => {
  it("shows on hover after a pause and on Tab focus at once, never on focus a view sets", () => {
    button.dispatchEvent(new PointerEvent("pointerover", { bubbles: true }));
    vi.advanceTimersByTime(400);
    expect(shownText()).toBeNull();
    vi.advanceTimersByTime(100);
    expect(shownText()).toBe("Auswahl neu laden");
    expect(button.hasAttribute("title")).toBe(false);

    button.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
    expect(shownText()).toBeNull();
    button.blur();
    button.focus();
    vi.runAllTimers();
    expect(shownText()).toBeNull();

    button.blur();
    tabTo(button);
    vi.runAllTimers();
    expect(shownText()).toBe("Auswahl neu laden");
  });

  it("goes with its element when a view is replaced", async () => {
    tabTo(button);
    vi.runAllTimers();
    expect(shownText()).toBe("Auswahl neu laden");
    document.body.replaceChildren(tip());
    await Promise.resolve();
    expect(shownText()).toBeNull();
  });
});
