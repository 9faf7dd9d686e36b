// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { emptyProfile, type PrintProfile } from "../../../devices/printing/logic/print-profiles.js";
import { labelProfileSummary } from "./profile-summary.js";

const profile = (patch: Partial<PrintProfile>) => () => ({ ...emptyProfile("label"), ...patch });

describe("the label profile summary", () => {
  it("is not shown in the browser, where nothing prints directly", () => {
    expect(labelProfileSummary(false, profile({ printer: "Zebra" }))).toBeNull();
  });

  it.each([
    [{ printer: "Zebra", format: "zpl", size: "4x6", copies: 2, autoprint: true }, "Versandlabel-Profil: Zebra", "ZPL · 4x6 · 2× · Auto-Print"],
    [{ printer: "", format: "pdf", size: "a4", copies: 1, autoprint: false }, "Versandlabel-Profil: OS-Druckdialog (kein Direkt-Druck)", "PDF · a4 · 1×"],
  ] as const)("names printer, format, size, copies and auto-print %#", (patch, head, line) => {
    const summary = labelProfileSummary(true, profile(patch))!;
    expect(summary.querySelector(".label-profile-head")?.textContent).toBe(head);
    expect(summary.querySelector(".label-profile-line")?.textContent).toBe(line);
    expect(summary.querySelector(".label-profile-hint")?.textContent).toBe(
      "Drucker, Format, Kopien & Retoure/Lieferschein konfigurierst du unter „Drucker“ (links im Menü).",
    );
  });
});
