// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { confirmModal } from "./confirm-modal.js";
import { h } from "./dom.js";
import { closeAllModals, hasOpenModal, openModal } from "./modal.js";

function pressEscape(target: Element = document.activeElement ?? document.body): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event;
}

const tick = () => vi.advanceTimersByTime(0);
const layers = () => Array.from(document.querySelectorAll<HTMLElement>(".modal-layer"));

beforeEach(() => {
  vi.useFakeTimers();
  document.body.replaceChildren();
});

afterEach(() => {
  closeAllModals();
  tick();
  vi.useRealTimers();
});

describe("modal stack", () => {
  it("keeps only the top dialog interactive; Escape closes only the top one", () => {
    const lower = openModal({ title: "Auftrag" });
    const upper = openModal({ title: "Wirklich?" });
    expect(layers()).toHaveLength(2);
    expect(layers()[0].inert).toBe(true);
    expect(layers()[0].getAttribute("aria-hidden")).toBe("true");
    expect(layers()[1].inert).toBe(false);

    pressEscape();
    expect(upper.element.isConnected).toBe(false);
    expect(lower.element.isConnected).toBe(true);
    expect(layers()[0].inert).toBe(false);
    expect(layers()[0].hasAttribute("aria-hidden")).toBe(false);

    pressEscape();
    expect(hasOpenModal()).toBe(false);
    expect(document.getElementById("modal-host")?.hidden).toBe(true);
  });

  it("returns focus to the element focused before opening", () => {
    const opener = document.body.appendChild(h("button", null, "Öffnen"));
    opener.focus();
    const input = h("input");
    openModal({ title: "Gewicht", body: input });
    tick();
    expect(document.activeElement).toBe(input);
    pressEscape();
    tick();
    expect(document.activeElement).toBe(opener);
  });

  it("restores focus to the requested element when it is still in the page, else to the lower dialog", () => {
    const target = document.body.appendChild(h("input", { id: "scan" }));
    const lower = openModal({ title: "Unten", body: h("button", null, "A") });
    tick();
    openModal({ title: "Oben", restoreFocus: "#scan" }).close();
    tick();
    expect(document.activeElement).toBe(target);

    const gone = h("input");
    const upper = openModal({ title: "Oben", restoreFocus: () => gone });
    tick();
    target.remove();
    upper.close();
    tick();
    expect(document.activeElement).toBe(lower.element);
  });

  it("focuses the autofocus element first, else the first focusable, else the dialog", () => {
    const marked = h("input", { autofocus: true });
    openModal({ body: [h("input"), marked] });
    tick();
    expect(document.activeElement).toBe(marked);
    const plain = openModal({ title: "Leer" });
    tick();
    expect(document.activeElement).toBe(plain.element);
  });

  it("cycles Tab among the top dialog's controls", () => {
    const first = h("input");
    const dialog = openModal({ body: first, actions: [{ label: "OK" }] });
    tick();
    const [ok] = dialog.actionButtons;
    ok.focus();
    const tab = new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true });
    ok.dispatchEvent(tab);
    expect(tab.defaultPrevented).toBe(true);
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Dialog schließen");
  });

  it("closes once: onClose runs once, closed resolves, a click outside the dialog closes", async () => {
    const onClose = vi.fn();
    const dialog = openModal({ title: "X", onClose });
    layers()[0].dispatchEvent(new MouseEvent("click", { bubbles: true }));
    dialog.close();
    expect(onClose).toHaveBeenCalledOnce();
    await expect(dialog.closed).resolves.toBeUndefined();
  });

  it("shows head, body as text and actions in order; update re-renders, a closed dialog ignores it", () => {
    const dialog = openModal({
      body: "<i>Hinweis</i>",
      actions: [
        { label: "Abbrechen", class: "ghost" },
        { label: "Drucken", class: "primary", disabled: true },
      ],
    });
    expect(dialog.element.querySelector(".modal-title")?.textContent).toBe("Dialog");
    expect(dialog.element.querySelector(".modal-body")?.textContent).toBe("<i>Hinweis</i>");
    expect(dialog.actionButtons.map((button) => [button.textContent, button.className, button.disabled])).toEqual([
      ["Abbrechen", "ghost", false],
      ["Drucken", "primary", true],
    ]);
    dialog.update({ title: "Label", actions: [{ label: "Drucken", class: "primary" }] });
    expect(dialog.element.querySelector(".modal-title")?.textContent).toBe("Label");
    expect(dialog.actionButtons[0].disabled).toBe(false);
    dialog.close();
    dialog.update({ title: "Zu spät" });
    expect(dialog.element.querySelector(".modal-title")?.textContent).toBe("Label");
  });

  it('turns a failing action, also an asynchronous one, into an error toast "Dialog"', async () => {
    const dialog = openModal({
      actions: [
        {
          label: "Sync",
          onClick: () => {
            throw new Error("kaputt");
          },
        },
        {
          label: "Async",
          onClick: async () => {
            throw Object.assign(new Error("weg"), { code: "GONE" });
          },
        },
      ],
    });
    dialog.actionButtons[0].click();
    dialog.actionButtons[1].click();
    await vi.advanceTimersByTimeAsync(0);
    const messages = Array.from(document.querySelectorAll(".toast-error"), (toast) => [
      toast.querySelector(".toast-title")?.textContent,
      toast.querySelector(".toast-message")?.textContent,
    ]);
    expect(messages).toEqual([
      ["Dialog", "kaputt"],
      ["Dialog", "weg (GONE)"],
    ]);
    expect(hasOpenModal()).toBe(true);
  });
});

describe("confirmModal", () => {
  it("answers false when closed with Escape", async () => {
    const answer = confirmModal("Löschen?", "Der Karton wird entfernt.");
    pressEscape();
    await expect(answer).resolves.toBe(false);
  });

  it("answers true exactly once when confirmed, although closing follows", async () => {
    const settled = vi.fn();
    confirmModal("Stornieren?", "Das Label wird storniert.", { confirmLabel: "Stornieren", danger: true }).then(settled);
    const confirm = document.querySelector<HTMLButtonElement>(".modal-foot .danger")!;
    expect(confirm.textContent).toBe("Stornieren");
    confirm.click();
    confirm.click();
    await vi.runAllTimersAsync();
    expect(settled.mock.calls).toEqual([[true]]);
    expect(hasOpenModal()).toBe(false);
  });

  it('offers "Abbrechen" and "Bestätigen" by default', async () => {
    const answer = confirmModal("Sicher?", "Text");
    const labels = Array.from(document.querySelectorAll(".modal-foot button"), (button) => [button.textContent, button.className]);
    expect(labels).toEqual([
      ["Abbrechen", "ghost"],
      ["Bestätigen", "primary"],
    ]);
    document.querySelector<HTMLButtonElement>(".modal-foot .ghost")!.click();
    await expect(answer).resolves.toBe(false);
  });
});
