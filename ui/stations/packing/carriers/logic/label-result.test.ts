import { describe, expect, it } from "vitest";
import type { LabelResult } from "./carrier-types.js";
import { finalizeLabel, LabelMissingError, normalizeGenericLabel } from "./label-result.js";

describe("normalizeGenericLabel", () => {
  it.each([
    ["a PDF", { trackingNumber: "GL1", labelBase64: "JVBERi0x", carrier: "gls" }, { labelMime: "application/pdf", format: "pdf", carrier: "gls" }],
    ["a PNG", { trackingNumber: "PJ1", labelBase64: "iVBORw0KGgo=" }, { labelMime: "image/png", format: "image", carrier: "pakajo" }],
    ["a JPEG", { trackingNumber: "PJ1", labelBase64: "/9j/4AAQ" }, { labelMime: "image/jpeg", format: "image" }],
    ["no label", { trackingNumber: "PJ1", labelBase64: null }, { labelBase64: null, labelMime: "application/pdf", format: "pdf" }],
    ["no answer body", undefined, { trackingNumber: null, labelBase64: null, carrier: "pakajo" }],
  ])("%s", (_case, answer, expected) => {
    const result = normalizeGenericLabel(answer, "pakajo");
    expect(result).toMatchObject({ zpl: null, returnLabelBase64: null, returnTracking: null, raw: answer, ...expected });
  });

  it("fills the return fields from returnLabel", () => {
    const answer = {
      success: true,
      trackingNumber: "GL1",
      labelBase64: "JVBERi0x",
      returnLabel: { trackingNumber: "H1", labelBase64: "JVBERi0y", carrier: "hermes" },
    };
    expect(normalizeGenericLabel(answer, "gls")).toMatchObject({ returnLabelBase64: "JVBERi0y", returnTracking: "H1" });
  });
});

const result = (fields: Partial<LabelResult>): LabelResult => ({
  trackingNumber: null,
  labelBase64: null,
  format: "pdf",
  labelMime: null,
  zpl: null,
  returnLabelBase64: null,
  returnTracking: null,
  carrier: "gls",
  raw: { success: true },
  ...fields,
});

describe("finalizeLabel", () => {
  it.each([
    ["a PDF", { labelBase64: "JVBERi0x" }],
    ["ZPL", { zpl: "XlhBXlha", format: "zpl2" as const }],
  ])("accepts %s", (_case, fields) => {
    const accepted = result(fields);
    expect(finalizeLabel(accepted)).toBe(accepted);
  });

  it.each([
    [
      "tracking and an empty label",
      { trackingNumber: "GL1", labelBase64: "  " },
      "Carrier hat Tracking erstellt, aber kein Label geliefert. Bestehendes Paket in Quarlon öffnen und Label abrufen — NICHT erneut erstellen.",
    ],
    ["tracking and blank ZPL", { trackingNumber: "0034", zpl: "" }, "Carrier hat Tracking erstellt, aber kein Label geliefert."],
    ["neither", {}, "Carrier lieferte weder Tracking-Nummer noch Label — Auftrag NICHT als versendet gemeldet."],
  ])("refuses %s, keeping result and answer on the error", (_case, fields, message) => {
    const refused = result(fields);
    const error = (() => {
      try {
        finalizeLabel(refused);
      } catch (caught) {
        return caught;
      }
    })() as LabelMissingError;
    expect(error).toBeInstanceOf(LabelMissingError);
    expect(error.message.startsWith(message)).toBe(true);
    expect(error.result).toBe(refused);
    expect(error.raw).toEqual({ success: true });
  });
});
