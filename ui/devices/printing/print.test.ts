// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { base64ToBytes } from "../../core/base64.js";
import { fakeHost, removeHost } from "../host.fixture.js";
import { DIRECT_PRINT_UNAVAILABLE, isDesktopHost, listPrinters, printPdfSilent, printRaw, requestPrinters, zplToBase64 } from "./print.js";

afterEach(removeHost);

describe("browser mode", () => {
  it("has no printers and refuses direct printing", async () => {
    expect(isDesktopHost()).toBe(false);
    expect(await listPrinters()).toEqual([]);
    await expect(printRaw("Zebra", "XlhB")).rejects.toThrow(DIRECT_PRINT_UNAVAILABLE);
    await expect(printPdfSilent("Zebra", "JVBE", {})).rejects.toThrow("Direkt-Druck nur in der Desktop-App verfügbar.");
  });
});

describe("inside the host", () => {
  it("lists the printers as the host enumerates them", async () => {
    const printers = [
      { name: "Zebra_GK420d", is_default: true, state: "READY" },
      { name: "HP_LaserJet", is_default: false, state: "OFFLINE" },
    ];
    fakeHost({ list_printers: () => printers }).install();
    expect(await listPrinters()).toEqual(printers);
  });

  it("never fails to list: a failure or an answer that is no list gives no printers", async () => {
    fakeHost({
      list_printers: () => {
        throw "CUPS nicht erreichbar";
      },
    }).install();
    expect(await listPrinters()).toEqual([]);
    await expect(requestPrinters()).rejects.toThrow("CUPS nicht erreichbar");
    fakeHost({ list_printers: () => ({ name: "Zebra" }) }).install();
    expect(await listPrinters()).toEqual([]);
  });

  it("leaves out entries without a destination name", async () => {
    fakeHost({ list_printers: () => [null, { name: "" }, { name: "Zebra", is_default: "yes" }, 7] }).install();
    expect(await listPrinters()).toEqual([{ name: "Zebra", is_default: false, state: "UNKNOWN" }]);
  });

  it("sends raw data unchanged and passes the host's refusal on as the error text", async () => {
    const host = fakeHost({
      print_raw: (args) => {
        if (args?.printer !== "Zebra") throw `Drucker nicht gefunden: ${String(args?.printer)}`;
        return null;
      },
    });
    host.install();
    await printRaw("Zebra", "XlhBXlha");
    expect(host.calls).toEqual([{ command: "print_raw", args: { printer: "Zebra", dataBase64: "XlhBXlha" } }]);
    const failure = await printRaw("zebra", "XlhBXlha").catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe("Drucker nicht gefunden: zebra");
  });

  it("completes the PDF settings before sending them", async () => {
    const host = fakeHost({ print_pdf_silent: () => null });
    host.install();
    await printPdfSilent("HP", "JVBERi0=", { size: "a4", orientation: "sideways" });
    await printPdfSilent("HP", "JVBERi0=");
    expect(host.calls.map((call) => call.args)).toEqual([
      { printer: "HP", dataBase64: "JVBERi0=", settings: { size: "a4", scaling: "fit", orientation: "auto", cropWhitespace: false } },
      { printer: "HP", dataBase64: "JVBERi0=", settings: { size: "4x6", scaling: "fit", orientation: "auto", cropWhitespace: false } },
    ]);
  });
});

it("encodes ZPL as UTF-8 for the raw print", () => {
  expect(new TextDecoder().decode(base64ToBytes(zplToBase64("^XA^FDGröße^FS^XZ")))).toBe("^XA^FDGröße^FS^XZ");
});
