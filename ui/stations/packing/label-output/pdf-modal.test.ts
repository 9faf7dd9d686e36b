// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeAllModals } from "../../../core/kit/index.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import { AUTO_PRINT_DELAY_MS, showLabel, showPdfModal, URL_RELEASE_DELAY_MS } from "./pdf-modal.js";

const PDF = "JVBERi0xLjQK";
const label = (patch: Partial<Shipment>): Shipment => ({
  trackingNumber: "T-1",
  labelBase64: PDF,
  format: "pdf",
  labelMime: "application/pdf",
  zpl: null,
  returnLabelBase64: null,
  returnTracking: null,
  ...patch,
});

let revoked: string[];
beforeEach(() => {
  vi.useFakeTimers();
  document.body.replaceChildren();
  revoked = [];
  vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:label-1");
  vi.spyOn(URL, "revokeObjectURL").mockImplementation((url) => void revoked.push(url));
});
afterEach(() => {
  closeAllModals();
  vi.runOnlyPendingTimers();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const frame = () => document.querySelector<HTMLIFrameElement>(".modal .pdf-frame");
const toastTexts = () => [...document.querySelectorAll(".toast-message")].map((toast) => toast.textContent);

describe("the print dialog", () => {
  it("prints an automatic label 250 ms after the document loaded, not before; the URL is released 60 s after closing", () => {
    showLabel(label({}), { automatic: true });
    expect(document.querySelector(".modal-title")?.textContent).toBe("Label — T-1");
    const print = vi.fn();
    Object.defineProperty(frame()!, "contentWindow", { value: { print } });
    vi.advanceTimersByTime(1000);
    expect(print).not.toHaveBeenCalled();
    frame()!.dispatchEvent(new Event("load"));
    vi.advanceTimersByTime(AUTO_PRINT_DELAY_MS - 1);
    expect(print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(print).toHaveBeenCalledOnce();

    document.querySelector<HTMLButtonElement>(".modal-foot button:last-child")!.click();
    vi.advanceTimersByTime(URL_RELEASE_DELAY_MS - 1);
    expect(revoked).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(revoked).toEqual(["blob:label-1"]);
  });

  it("a dialog closed within the 250 ms prints nothing", async () => {
    showLabel(label({ trackingNumber: null }), { automatic: true });
    expect(document.querySelector(".modal-title")?.textContent).toBe("Label — Versand");
    const print = vi.fn();
    Object.defineProperty(frame()!, "contentWindow", { value: { print } });
    frame()!.dispatchEvent(new Event("load"));
    vi.advanceTimersByTime(AUTO_PRINT_DELAY_MS - 50);
    closeAllModals();
    await vi.advanceTimersByTimeAsync(AUTO_PRINT_DELAY_MS);
    expect(print).not.toHaveBeenCalled();
  });

  it("for an order no longer active: the URL is released at once and nothing shows", () => {
    showLabel(label({}), { automatic: true, isActive: () => false });
    expect(document.querySelector(".modal")).toBeNull();
    expect(revoked).toEqual(["blob:label-1"]);
  });

  it("shows a picture label as a picture", () => {
    showLabel(label({ labelBase64: "iVBORw0KGgo=", labelMime: "image/png" }), { automatic: false });
    expect(document.querySelector<HTMLImageElement>(".modal .label-image")?.src).toBe("data:image/png;base64,iVBORw0KGgo=");
    expect(frame()).toBeNull();
  });

  it.each([
    [
      "a label without PDF or picture",
      () => showLabel(label({ labelBase64: null, zpl: "XlhB" }), { automatic: true }),
      "Kein Label-PDF im Response — Tracking wurde trotzdem angelegt.",
    ],
    ["a document without data", () => showPdfModal({ kind: "Lieferschein", title: "Lieferschein — #1", base64: "" }), "Kein Lieferschein-PDF im Response."],
    [
      "data that is no Base64",
      () => showPdfModal({ kind: "Lieferschein", title: "Lieferschein — #1", base64: "%%%" }),
      "Lieferschein-PDF konnte nicht dekodiert werden.",
    ],
  ])("%s: says so, no dialog", (_case, show, text) => {
    show();
    expect(toastTexts()).toEqual([text]);
    expect(document.querySelector(".modal")).toBeNull();
  });
});
