// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { badge } from "./badge.js";
import { choiceTiles } from "./choice-tiles.js";
import { copyButton } from "./copy-button.js";
import { ICON_NAMES, hasIcon, iconSvg } from "./icons.js";
import { ident } from "./ident.js";
import { empty, loading } from "./placeholders.js";

beforeEach(() => document.body.replaceChildren());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("copyButton", () => {
  it("copies without the click reaching the row, then shows the check icon for 1400 ms", async () => {
    vi.useFakeTimers();
    const writeText = vi.fn(() => Promise.resolve());
    vi.stubGlobal("navigator", { clipboard: { writeText } });
    const rowClick = vi.fn();
    const row = document.body.appendChild(document.createElement("div"));
    row.addEventListener("click", rowClick);
    const button = row.appendChild(copyButton("SKU-4711"));
    button.click();
    await vi.advanceTimersByTimeAsync(0);
    expect(writeText).toHaveBeenCalledWith("SKU-4711");
    expect(rowClick).not.toHaveBeenCalled();
    const drawing = () => button.querySelector("path")?.getAttribute("d");
    expect(drawing()).toBe("m3 8.5 3 3 7-7");
    await vi.advanceTimersByTimeAsync(1399);
    expect(drawing()).toBe("m3 8.5 3 3 7-7");
    await vi.advanceTimersByTimeAsync(1);
    expect(button.innerHTML).toContain("<rect");
    expect(button.getAttribute("aria-label")).toBe("Kopieren");
  });

  it('warns "Kopieren nicht möglich" for 2000 ms without a clipboard', async () => {
    vi.stubGlobal("navigator", {});
    copyButton("x").click();
    await new Promise((resolve) => setTimeout(resolve, 0));
    const warning = document.querySelector(".toast-warn");
    expect(warning?.textContent).toBe("Kopieren nicht möglich");
  });
});

describe("ident", () => {
  it.each([
    [["bin", " A-01-02 ", { label: "Platz", copy: true }], "PlatzA-01-02", "Platz kopieren"],
    [["sku", "SKU-1", { copy: true }], "SKU-1", "Kennung kopieren"],
    [["ean", "", { copy: true }], "—", null],
    [["ean", null, {}], "—", null],
  ] as const)("%j shows %j with copy label %j", ([kind, value, options], text, copyLabel) => {
    const element = ident(kind, value, options);
    expect(element.classList.contains(`ident-${kind}`)).toBe(true);
    expect(element.textContent).toBe(text);
    expect(element.querySelector("button")?.getAttribute("aria-label") ?? null).toBe(copyLabel);
  });
});

describe("choiceTiles", () => {
  it("acts as one single-choice field: value, disabled, change notification on user choice only", () => {
    const tiles = choiceTiles(
      [
        { value: "A", label: "Gut" },
        { value: "B", label: "Beschädigt", hint: "B-Ware" },
      ],
      { value: "A", ariaLabel: "Zustand" },
    );
    const changes: string[] = [];
    tiles.addEventListener("change", () => changes.push(tiles.value));
    const [good, damaged] = Array.from(tiles.querySelectorAll<HTMLButtonElement>("[role=radio]"));
    expect(good.getAttribute("aria-checked")).toBe("true");
    damaged.click();
    good.click();
    tiles.value = "B";
    expect(changes).toEqual(["B", "A"]);
    expect(damaged.getAttribute("aria-checked")).toBe("true");
    tiles.disabled = true;
    expect(good.disabled).toBe(true);
    good.click();
    expect(tiles.value).toBe("B");
  });
});

describe("badge, loading, empty", () => {
  it.each([
    ["Offen", "Offen"],
    ["", "—"],
    [null, "—"],
    [0, "0"],
  ] as const)("badge %j shows %j", (text, shown) => {
    expect(badge(text, "badge-warn").textContent).toBe(shown);
  });

  it("loading and empty show their defaults", () => {
    expect(loading().textContent).toBe("Lädt …");
    expect(empty("Keine offenen Aufträge").textContent).toBe("∅Keine offenen Aufträge");
  });
});

describe("icons", () => {
  it("has the 24 named icons, 16×16 in the text colour; an unknown name gives the orders icon", () => {
    expect(ICON_NAMES).toHaveLength(24);
    expect(ICON_NAMES.every((name) => iconSvg(name).includes('viewBox="0 0 16 16"') && iconSvg(name).includes('stroke="currentColor"'))).toBe(true);
    expect(hasIcon("vermessen")).toBe(true);
    expect(hasIcon("constructor")).toBe(false);
    expect(iconSvg("gibt-es-nicht")).toBe(iconSvg("orders"));
  });
});
