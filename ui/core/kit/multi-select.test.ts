// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { multiSelect } from "./multi-select.js";

const CARRIERS = ["DHL", "GLS", "Pakajo", "Jumingo", "DPD", "UPS", "Hermes", "GO!", "Fedex"].map((name) => ({ id: name.toLowerCase(), name }));

function setup(config: Partial<Parameters<typeof multiSelect>[0]> = {}) {
  const onCommit = vi.fn();
  const root = multiSelect({ label: "Versender", options: CARRIERS.slice(0, 3), onCommit, ...config });
  document.body.appendChild(root);
  const trigger = root.querySelector<HTMLButtonElement>(".ms-trigger")!;
  const panel = root.querySelector<HTMLElement>(".ms-panel")!;
  const box = (name: string) =>
    Array.from(root.querySelectorAll<HTMLLabelElement>(".ms-option"))
      .find((label) => label.textContent === name)!
      .querySelector("input")!;
  const tick = (name: string) => {
    const input = box(name);
    input.checked = !input.checked;
    input.dispatchEvent(new Event("change", { bubbles: true }));
  };
  return { root, trigger, panel, tick, onCommit, summary: () => root.querySelector(".ms-summary")!.textContent };
}

beforeEach(() => document.body.replaceChildren());

describe("multiSelect", () => {
  it("does not commit when opened and closed without a change", () => {
    const { trigger, panel, onCommit } = setup({ selected: ["gls"] });
    trigger.click();
    expect(panel.hidden).toBe(false);
    trigger.click();
    expect(panel.hidden).toBe(true);
    expect(onCommit).not.toHaveBeenCalled();
  });

  it("does not commit when a change is undone before closing", () => {
    const { trigger, tick, onCommit } = setup();
    trigger.click();
    tick("GLS");
    tick("GLS");
    trigger.click();
    expect(onCommit).not.toHaveBeenCalled();
  });

  it("commits once on closing with the changed selection, in the options' order", () => {
    const { trigger, tick, onCommit, summary } = setup({ selected: ["pakajo"] });
    expect(summary()).toBe("Pakajo");
    trigger.click();
    tick("DHL");
    expect(summary()).toBe("2 gewählt");
    trigger.click();
    expect(onCommit.mock.calls).toEqual([[["dhl", "pakajo"]]]);
    trigger.click();
    trigger.click();
    expect(onCommit).toHaveBeenCalledOnce();
  });

  it("closes and commits on Escape without letting the key reach a surrounding dialog", () => {
    const { root, trigger, tick, onCommit } = setup();
    const outer = vi.fn();
    document.addEventListener("keydown", outer);
    trigger.click();
    tick("GLS");
    root.querySelector("input")!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    expect(onCommit.mock.calls).toEqual([[["gls"]]]);
    expect(outer).not.toHaveBeenCalled();
    document.removeEventListener("keydown", outer);
  });

  it("closes on a press outside; a press inside keeps it open", () => {
    const { root, trigger, panel, tick, onCommit } = setup();
    trigger.click();
    root.querySelector(".ms-list")!.dispatchEvent(new Event("pointerdown", { bubbles: true }));
    expect(panel.hidden).toBe(false);
    tick("DHL");
    document.body.dispatchEvent(new Event("pointerdown", { bubbles: true }));
    expect(panel.hidden).toBe(true);
    expect(onCommit.mock.calls).toEqual([[["dhl"]]]);
  });

  it('clears the selection with "✕ Auswahl löschen" and shows allLabel', () => {
    const { root, trigger, onCommit, summary } = setup({ selected: ["dhl", "gls"], allLabel: "Alle Versender" });
    trigger.click();
    root.querySelector<HTMLButtonElement>(".ms-clear")!.click();
    expect(summary()).toBe("Alle Versender");
    trigger.click();
    expect(onCommit.mock.calls).toEqual([[[]]]);
  });

  it('offers a focused search above searchAbove options and says "Nichts gefunden"', () => {
    const { root, trigger } = setup({ options: CARRIERS });
    trigger.click();
    const search = root.querySelector<HTMLInputElement>(".ms-search")!;
    expect(search.placeholder).toBe("Suchen …");
    expect(document.activeElement).toBe(search);
    search.value = "go";
    search.dispatchEvent(new Event("input"));
    expect(Array.from(root.querySelectorAll(".ms-option"), (option) => option.textContent)).toEqual(["Jumingo", "GO!"]);
    search.value = "xyz";
    search.dispatchEvent(new Event("input"));
    expect(root.querySelector(".ms-none")?.textContent).toBe("Nichts gefunden");
    expect(setup({ options: CARRIERS.slice(0, 8) }).root.querySelector(".ms-search")).toBeNull();
  });
});
