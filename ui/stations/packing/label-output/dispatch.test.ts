// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { emptyProfile, type PrintProfile, type PrintRole } from "../../../devices/printing/logic/print-profiles.js";
import type { PdfPrintSettings } from "../../../devices/printing/logic/print-settings.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import { dispatchPrint, IMAGE_LABEL_TEXT, NO_RETURN_PRINTER_TEXT, printReturnLabel, type OutputDeps } from "./dispatch.js";

const PDF = "JVBERi0xLjQK";
const PNG = "iVBORw0KGgo=";
const ZPL = "XlhBXkZPMjAsMjBeRkRUZXN0XkZTXlha";

const shipment = (patch: Partial<Shipment> = {}): Shipment => ({
  trackingNumber: "00340434",
  labelBase64: null,
  format: "pdf",
  labelMime: "application/pdf",
  zpl: null,
  returnLabelBase64: null,
  returnTracking: null,
  ...patch,
});

interface Station {
  insideHost?: boolean;
  label?: Partial<PrintProfile>;
  return?: Partial<PrintProfile>;
  fail?: { raw?: string; pdf?: string; returnPdf?: string };
}

/** A station with recording print ports: each job as "raw|pdf printer data". */
function station({ insideHost = true, label = {}, return: returnProfile = {}, fail = {} }: Station = {}) {
  const jobs: string[] = [];
  const settings: PdfPrintSettings[] = [];
  const profiles: Record<string, PrintProfile> = {
    label: { ...emptyProfile("label"), ...label },
    return: { ...emptyProfile("return"), ...returnProfile },
  };
  const deps: OutputDeps = {
    ports: {
      insideHost,
      async printRaw(printer, data) {
        if (fail.raw) throw new Error(fail.raw);
        jobs.push(`raw ${printer} ${data}`);
      },
      async printPdfSilent(printer, data, jobSettings) {
        if (fail.returnPdf && data === "RET") throw fail.returnPdf; // native commands reject with a text
        if (fail.pdf && data !== "RET") throw new Error(fail.pdf);
        jobs.push(`pdf ${printer} ${data}`);
        settings.push(jobSettings);
      },
    },
    profile: (role: PrintRole) => profiles[role],
    showLabel: vi.fn(),
  };
  return { deps, jobs, settings };
}

const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => [toast.className.replace("toast toast-", ""), toast.textContent]);

beforeEach(() => document.body.replaceChildren());

describe("printing the shipping label", () => {
  it.each([
    [
      "ZPL profile, ZPL and 2 copies: two raw sends, the toast names 2 copies",
      { label: { printer: "Zebra", format: "zpl", copies: 2 } },
      { zpl: ZPL, labelBase64: PDF },
      [`raw Zebra ${ZPL}`, `raw Zebra ${ZPL}`],
      true,
      [["ok", "ZPL an Etikettendrucker gesendet (2×)"]],
    ],
    [
      "PDF profile with ZPL only: raw",
      { label: { printer: "Zebra", format: "pdf" } },
      { zpl: ZPL, labelMime: "application/x-zpl" },
      [`raw Zebra ${ZPL}`],
      true,
      [["ok", "ZPL an Etikettendrucker gesendet"]],
    ],
    [
      "PDF profile with a PDF: silently, once per copy",
      { label: { printer: "Laser", format: "pdf", copies: 3 } },
      { labelBase64: PDF },
      [`pdf Laser ${PDF}`, `pdf Laser ${PDF}`, `pdf Laser ${PDF}`],
      true,
      [["ok", "Label an Drucker gesendet (3×)"]],
    ],
    [
      "no desktop host: the dialog, nothing silent",
      { insideHost: false, label: { printer: "Zebra", format: "zpl" } },
      { zpl: ZPL, labelBase64: PDF },
      [],
      false,
      [],
    ],
    ["no printer in the profile: the dialog", { label: { printer: "", format: "pdf" } }, { labelBase64: PDF }, [], false, []],
    [
      "an image label that stayed an image: the warning and the dialog",
      { label: { printer: "Laser", format: "pdf" } },
      { labelBase64: PNG, labelMime: "image/png" },
      [],
      false,
      [["warn", IMAGE_LABEL_TEXT]],
    ],
  ] as const)("%s", async (_case, setup, patch, jobs, printed, shownToasts) => {
    const run = station(setup as Station);
    const label = shipment(patch);
    expect(await dispatchPrint({ automatic: true, shipment: label }, run.deps)).toBe(printed);
    expect(run.jobs).toEqual(jobs);
    expect(toasts()).toEqual(shownToasts);
    expect(vi.mocked(run.deps.showLabel).mock.calls).toEqual(printed ? [] : [[label, expect.objectContaining({ automatic: true })]]);
  });

  it("a failed raw print is an error toast 'Druck' and no print; the label is not shown in a dialog", async () => {
    const run = station({ label: { printer: "Zebra", format: "zpl" }, fail: { raw: "Drucker nicht gefunden: Zebra" } });
    expect(await dispatchPrint({ automatic: false, shipment: shipment({ zpl: ZPL }) }, run.deps)).toBe(false);
    expect(toasts()).toEqual([["error", "DruckDrucker nicht gefunden: Zebra"]]);
    expect(run.deps.showLabel).not.toHaveBeenCalled();
  });

  it("a failed silent PDF print is an error toast 'Druck' and falls back to the dialog", async () => {
    const run = station({ label: { printer: "Laser", format: "pdf" }, fail: { pdf: "Kein bedruckter PDF-Bereich erkannt." } });
    const label = shipment({ labelBase64: PDF });
    expect(await dispatchPrint({ automatic: true, shipment: label }, run.deps)).toBe(false);
    expect(toasts()).toEqual([["error", "DruckKein bedruckter PDF-Bereich erkannt."]]);
    expect(run.deps.showLabel).toHaveBeenCalledWith(label, expect.objectContaining({ automatic: true }));
  });

  it("one-off settings reach the PDF job over the profile's size", async () => {
    const run = station({ label: { printer: "Laser", format: "pdf", size: "4x6" } });
    const overrides = { size: "a4", scaling: "fill", orientation: "90", cropWhitespace: true };
    await dispatchPrint({ automatic: false, shipment: shipment({ labelBase64: PDF }), overrides, includeReturnLabel: false }, run.deps);
    expect(run.settings).toEqual([overrides]);
  });

  it("prints for an order that is no longer active, without toast or dialog", async () => {
    const printing = station({ label: { printer: "Laser", format: "pdf" }, return: { printer: "" } });
    const returnLabel = { returnLabelBase64: "RET" };
    expect(await dispatchPrint({ automatic: true, shipment: shipment({ labelBase64: PDF, ...returnLabel }), isActive: () => false }, printing.deps)).toBe(true);
    expect(printing.jobs).toEqual([`pdf Laser ${PDF}`]);
    const dialog = station({ insideHost: false });
    await dispatchPrint({ automatic: true, shipment: shipment({ labelBase64: PDF }), isActive: () => false }, dialog.deps);
    expect(dialog.deps.showLabel).not.toHaveBeenCalled();
    expect(toasts()).toEqual([]);
  });
});

describe("the return label", () => {
  const withReturn = shipment({ labelBase64: PDF, returnLabelBase64: "RET", returnTracking: "RT-9" });

  it("prints after the shipping label on the return printer, once per copy", async () => {
    const run = station({ label: { printer: "Laser", format: "pdf" }, return: { printer: "Retoure", copies: 2 } });
    await dispatchPrint({ automatic: false, shipment: withReturn }, run.deps);
    expect(run.jobs).toEqual([`pdf Laser ${PDF}`, "pdf Retoure RET", "pdf Retoure RET"]);
    expect(toasts()).toEqual([
      ["ok", "Label an Drucker gesendet"],
      ["ok", "Retourenlabel gedruckt (Tracking RT-9)"],
    ]);
  });

  it.each([
    ["without a return printer", { insideHost: true }],
    ["without the desktop host", { insideHost: false, return: { printer: "Retoure" } }],
  ])("%s: the warning, nothing printed or shown", async (_case, setup) => {
    const run = station(setup);
    await printReturnLabel(withReturn, {}, run.deps);
    expect(run.jobs).toEqual([]);
    expect(toasts()).toEqual([["warn", `Retoure${NO_RETURN_PRINTER_TEXT}`]]);
    expect(run.deps.showLabel).not.toHaveBeenCalled();
  });

  it("a failed return print shows 'Retourenlabel-Druck' and leaves the shipping label printed", async () => {
    const run = station({ label: { printer: "Laser", format: "pdf" }, return: { printer: "Retoure" }, fail: { returnPdf: "Drucker nicht gefunden: Retoure" } });
    expect(await dispatchPrint({ automatic: false, shipment: withReturn }, run.deps)).toBe(true);
    expect(toasts()).toEqual([
      ["ok", "Label an Drucker gesendet"],
      ["error", "Retourenlabel-DruckDrucker nicht gefunden: Retoure"],
    ]);
  });

  it("is left out when the caller says so, and nothing happens without return label data", async () => {
    const run = station({ label: { printer: "Laser", format: "pdf" }, return: { printer: "Retoure" } });
    await dispatchPrint({ automatic: false, shipment: withReturn, includeReturnLabel: false }, run.deps);
    await dispatchPrint({ automatic: false, shipment: shipment({ labelBase64: PDF }) }, run.deps);
    expect(run.jobs).toEqual([`pdf Laser ${PDF}`, `pdf Laser ${PDF}`]);
  });
});
