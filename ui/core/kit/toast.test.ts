// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { errorToast, errorToastText, toast } from "./toast.js";

class FakeApiError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly code?: string,
  ) {
    super(message);
  }
}

describe("errorToastText", () => {
  it.each([
    [new FakeApiError("Auftrag nicht gefunden.", 404, "ORDER_NOT_FOUND"), "Auftrag nicht gefunden. (ORDER_NOT_FOUND)"],
    [new FakeApiError("Server nicht erreichbar.", 0), "Server nicht erreichbar."],
    [new FakeApiError("Zu viele Anfragen.", 429, ""), "Zu viele Anfragen."],
    [{ message: "Gesperrt.", code: 423 }, "Gesperrt. (423)"],
    ["Drucker nicht gefunden.", "Drucker nicht gefunden."],
    [{ message: "", code: "X" }, "Unbekannter Fehler. (X)"],
    [undefined, "Unbekannter Fehler."],
  ])("%o → %j", (error, text) => {
    expect(errorToastText(error)).toBe(text);
  });
});

describe("toast", () => {
  beforeEach(() => {
    document.body.replaceChildren();
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  it("shows title and message as text and removes the toast after its time and the fade", () => {
    const element = toast("<b>Gespeichert</b>", { title: "Packmittel", timeout: 1000 });
    expect(element.parentElement?.id).toBe("toast-area");
    expect(element.classList.contains("toast-ok")).toBe(true);
    expect(element.querySelector(".toast-title")?.textContent).toBe("Packmittel");
    expect(element.querySelector(".toast-message")?.textContent).toBe("<b>Gespeichert</b>");
    expect(element.querySelector("b")).toBeNull();
    vi.advanceTimersByTime(1000);
    expect(element.classList.contains("toast-leaving")).toBe(true);
    expect(element.isConnected).toBe(true);
    vi.advanceTimersByTime(250);
    expect(element.isConnected).toBe(false);
  });

  it('errorToast uses type error, title "Fehler" and 5500 ms', () => {
    const element = errorToast(new FakeApiError("Label fehlgeschlagen.", 502, "CARRIER_DOWN"));
    expect(element.classList.contains("toast-error")).toBe(true);
    expect(element.getAttribute("role")).toBe("alert");
    expect(element.querySelector(".toast-title")?.textContent).toBe("Fehler");
    expect(element.querySelector(".toast-message")?.textContent).toBe("Label fehlgeschlagen. (CARRIER_DOWN)");
    vi.advanceTimersByTime(5499);
    expect(element.classList.contains("toast-leaving")).toBe(false);
    vi.advanceTimersByTime(1);
    expect(element.classList.contains("toast-leaving")).toBe(true);
  });
});
