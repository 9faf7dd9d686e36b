import { describe, expect, it } from "vitest";
import { emptyProfile, type PrintProfile } from "./logic/print-profiles.js";
import type { PdfPrintSettings } from "./logic/print-settings.js";
import { printLabelDocument, printReturnDocument, printSlipDocument, type PrintPorts } from "./role-printing.js";

/** Print ports that record each job; `failWith` makes every job of that kind fail. */
function recordingPorts(insideHost = true, failWith: { raw?: string; pdf?: string } = {}) {
  const jobs: string[] = [];
  const settings: PdfPrintSettings[] = [];
  const ports: PrintPorts = {
    insideHost,
    async printRaw(printer, data) {
      if (failWith.raw) throw new Error(failWith.raw);
      jobs.push(`raw ${printer} ${data}`);
    },
    async printPdfSilent(printer, data, jobSettings) {
      if (failWith.pdf) throw new Error(failWith.pdf);
      jobs.push(`pdf ${printer} ${data}`);
      settings.push(jobSettings);
    },
  };
  return { ports, jobs, settings };
}

const profile = (role: string, patch: Partial<PrintProfile>): PrintProfile => ({ ...emptyProfile(role), ...patch });
const BOTH = { zplBase64: "ZPL", pdfBase64: "PDF" };

describe("the shipping label", () => {
  it.each([
    ["ZPL profile with ZPL: raw, once per copy", { printer: "Zebra", format: "zpl", copies: 2 }, BOTH, ["raw Zebra ZPL", "raw Zebra ZPL"], "raw"],
    ["PDF profile with only ZPL: raw", { printer: "Zebra", format: "pdf" }, { zplBase64: "ZPL" }, ["raw Zebra ZPL"], "raw"],
    [
      "ZPL profile with only a PDF: file",
      { printer: "Zebra", format: "zpl", copies: 3 },
      { pdfBase64: "PDF" },
      ["pdf Zebra PDF", "pdf Zebra PDF", "pdf Zebra PDF"],
      "file",
    ],
  ] as const)("%s", async (_case, patch, document, jobs, route) => {
    const run = recordingPorts();
    const result = await printLabelDocument(profile("label", patch), document, {}, run.ports);
    expect(run.jobs).toEqual(jobs);
    expect(result).toEqual({ outcome: "printed", route, copies: jobs.length });
  });

  it.each([
    ["without printer", true, { printer: "" }],
    ["outside the host", false, { printer: "Zebra" }],
  ])("goes to the print dialog %s", async (_case, insideHost, patch) => {
    const run = recordingPorts(insideHost);
    expect(await printLabelDocument(profile("label", patch), BOTH, {}, run.ports)).toEqual({ outcome: "dialog" });
    expect(run.jobs).toEqual([]);
  });

  it("prints a PDF with the profile's size and the one-off overrides", async () => {
    const run = recordingPorts();
    await printLabelDocument(
      profile("label", { printer: "Zebra", format: "pdf", size: "100x70" }),
      { pdfBase64: "PDF" },
      { scaling: "fill", cropWhitespace: true },
      run.ports,
    );
    expect(run.settings).toEqual([{ size: "100x70", scaling: "fill", orientation: "auto", cropWhitespace: true }]);
  });

  it("falls back to the print dialog when the silent PDF print fails", async () => {
    const run = recordingPorts(true, { pdf: "Drucker nicht gefunden: Zebra" });
    const result = await printLabelDocument(profile("label", { printer: "Zebra", format: "pdf" }), { pdfBase64: "PDF" }, {}, run.ports);
    expect(result).toEqual({ outcome: "dialog", failure: new Error("Drucker nicht gefunden: Zebra") });
  });

  it("reports a failed raw print to the caller", async () => {
    const run = recordingPorts(true, { raw: "Drucker nicht gefunden: Zebra" });
    await expect(printLabelDocument(profile("label", { printer: "Zebra" }), { zplBase64: "ZPL" }, {}, run.ports)).rejects.toThrow(
      "Drucker nicht gefunden: Zebra",
    );
  });
});

describe("the return label", () => {
  it("prints on the return printer once per copy with the profile's settings", async () => {
    const run = recordingPorts();
    const result = await printReturnDocument(profile("return", { printer: "HP", copies: 2 }), "PDF", run.ports);
    expect(result).toEqual({ outcome: "printed", route: "file", copies: 2 });
    expect(run.jobs).toEqual(["pdf HP PDF", "pdf HP PDF"]);
    expect(run.settings[0]).toEqual({ size: "a4", scaling: "fit", orientation: "auto", cropWhitespace: false });
  });

  it.each([
    ["without return printer", true, ""],
    ["outside the host", false, "HP"],
  ])("is neither printed nor shown %s", async (_case, insideHost, printer) => {
    const run = recordingPorts(insideHost);
    expect(await printReturnDocument(profile("return", { printer }), "PDF", run.ports)).toEqual({ outcome: "not-printed" });
    expect(run.jobs).toEqual([]);
  });

  it("never falls back to the dialog when printing fails", async () => {
    const run = recordingPorts(true, { pdf: "Auftrag abgelehnt" });
    await expect(printReturnDocument(profile("return", { printer: "HP" }), "PDF", run.ports)).rejects.toThrow("Auftrag abgelehnt");
  });
});

describe("the delivery note", () => {
  it("prints silently on its printer, once per copy", async () => {
    const run = recordingPorts();
    expect(await printSlipDocument(profile("slip", { printer: "HP", copies: 2 }), "PDF", run.ports)).toEqual({ outcome: "printed", route: "file", copies: 2 });
    expect(run.jobs).toEqual(["pdf HP PDF", "pdf HP PDF"]);
  });

  it("goes to the print dialog without a printer, outside the host, or when printing fails", async () => {
    expect(await printSlipDocument(profile("slip", {}), "PDF", recordingPorts().ports)).toEqual({ outcome: "dialog" });
    expect(await printSlipDocument(profile("slip", { printer: "HP" }), "PDF", recordingPorts(false).ports)).toEqual({ outcome: "dialog" });
    const failed = await printSlipDocument(profile("slip", { printer: "HP" }), "PDF", recordingPorts(true, { pdf: "Papierstau" }).ports);
    expect(failed).toEqual({ outcome: "dialog", failure: new Error("Papierstau") });
  });
});

it("awaits each copy before submitting the next", async () => {
  const order: string[] = [];
  let running = 0;
  const ports: PrintPorts = {
    insideHost: true,
    printRaw: async () => {
      running++;
      order.push(`start ${running}`);
      await new Promise((resolve) => setTimeout(resolve, 5));
      running--;
      order.push("done");
    },
    printPdfSilent: async () => {},
  };
  await printLabelDocument(profile("label", { printer: "Zebra", copies: 3 }), { zplBase64: "ZPL" }, {}, ports);
  expect(order).toEqual(["start 1", "done", "start 1", "done", "start 1", "done"]);
});
