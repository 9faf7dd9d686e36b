// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../../core/api/error.js";
import { emptyProfile, type PrintProfile } from "../../../devices/printing/logic/print-profiles.js";
import type { OrderRecord } from "../logic/order-record.js";
import { printDeliveryNote, type DeliveryNoteDeps } from "./delivery-note.js";

const ORDER = { id: "0f3c2a91-7d44-4e1b-9a0c-5b2e8d1f6a37", order_number: "#1042" } as unknown as OrderRecord;
const PDF = "JVBERi0xLjQK";

interface Setup {
  insideHost?: boolean;
  slip?: Partial<PrintProfile>;
  stored?: string;
  warehouses?: () => Promise<unknown[]>;
  pdf?: () => Promise<string>;
  printFails?: string;
}

function station({ insideHost = true, slip = {}, stored = "", warehouses = async () => [], pdf = async () => PDF, printFails }: Setup = {}) {
  const jobs: string[] = [];
  const deps = {
    ports: {
      insideHost,
      printRaw: vi.fn(),
      async printPdfSilent(printer: string, data: string) {
        if (printFails) throw new Error(printFails);
        jobs.push(`${printer} ${data}`);
      },
    },
    profile: () => ({ ...emptyProfile("slip"), ...slip }),
    requestPdf: vi.fn(pdf),
    storedWarehouseId: () => stored,
    loadWarehouses: vi.fn(warehouses),
    showPdfModal: vi.fn(),
  } as unknown as DeliveryNoteDeps;
  return { deps, jobs };
}

const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => [toast.className.replace("toast toast-", ""), toast.textContent]);

beforeEach(() => document.body.replaceChildren());

describe("the delivery note", () => {
  it("without station or stored warehouse loads the list and asks for the first active warehouse's note", async () => {
    const run = station({ warehouses: async () => [{ id: "w-off", is_active: false }, { id: "w-on" }] });
    await printDeliveryNote({ order: ORDER, warehouseId: null }, run.deps);
    expect(run.deps.loadWarehouses).toHaveBeenCalledOnce();
    expect(run.deps.requestPdf).toHaveBeenCalledWith("w-on", ORDER.id);
  });

  it.each([
    ["the station warehouse, without the list", { stored: "w-saved" }, "w-station", "w-station"],
    ["the stored one the list holds", { stored: "w-saved", warehouses: async () => [{ id: "w-a" }, { id: "w-saved" }] }, null, "w-saved"],
    [
      "the stored one when the list cannot be loaded",
      {
        stored: "w-saved",
        warehouses: () => Promise.reject(new Error("offline")),
      },
      null,
      "w-saved",
    ],
  ])("uses %s", async (_case, setup, stationId, expected) => {
    const run = station(setup as Setup);
    await printDeliveryNote({ order: ORDER, warehouseId: stationId }, run.deps);
    expect(run.deps.requestPdf).toHaveBeenCalledWith(expected, ORDER.id);
  });

  it("prints silently on the slip printer once per copy", async () => {
    const run = station({ slip: { printer: "Büro", copies: 2 } });
    await printDeliveryNote({ order: ORDER, warehouseId: "w-1" }, run.deps);
    expect(run.jobs).toEqual([`Büro ${PDF}`, `Büro ${PDF}`]);
    expect(toasts()).toEqual([["ok", "Lieferschein an „Büro“ gesendet."]]);
    expect(run.deps.showPdfModal).not.toHaveBeenCalled();
  });

  it.each([
    ["without a slip printer", { slip: { printer: "" } }, []],
    ["without the desktop host", { insideHost: false, slip: { printer: "Büro" } }, []],
    [
      "when the print fails",
      { slip: { printer: "Büro" }, printFails: "Drucker nicht gefunden: Büro" },
      [["error", "Lieferschein-DruckDrucker nicht gefunden: Büro"]],
    ],
  ])("shows the print dialog %s", async (_case, setup, shownToasts) => {
    const run = station(setup as Setup);
    await printDeliveryNote({ order: ORDER, warehouseId: "w-1" }, run.deps);
    expect(toasts()).toEqual(shownToasts);
    expect(run.deps.showPdfModal).toHaveBeenCalledWith({ kind: "Lieferschein", title: "Lieferschein — #1042", base64: PDF, mime: "application/pdf" });
  });

  it("names an order without number by the start of its id", async () => {
    const run = station();
    await printDeliveryNote({ order: { ...ORDER, order_number: null } as OrderRecord, warehouseId: "w-1" }, run.deps);
    expect(run.deps.showPdfModal).toHaveBeenCalledWith(expect.objectContaining({ title: "Lieferschein — 0f3c2a91" }));
  });

  it.each([
    ["no order", { order: null, warehouseId: "w-1" }, {}, ["warn", "Kein Auftrag gewählt."]],
    ["no warehouse at all", { order: ORDER, warehouseId: null }, {}, ["warn", "Kein Lager gewählt — Lieferschein braucht ein Lager."]],
    ["an empty PDF", { order: ORDER, warehouseId: "w-1" }, { pdf: async () => "" }, ["warn", "Lieferschein-PDF leer."]],
    [
      "a refused request",
      { order: ORDER, warehouseId: "w-1" },
      { pdf: () => Promise.reject(new ApiError("Nicht autorisiert — bitte neu anmelden.", 401, "UNAUTHORIZED")) },
      ["error", "LieferscheinNicht autorisiert — bitte neu anmelden. (UNAUTHORIZED)"],
    ],
    [
      "a warehouse list that cannot be loaded without a stored warehouse",
      { order: ORDER, warehouseId: null },
      { warehouses: () => Promise.reject(new Error("Netzwerkfehler: offline")) },
      ["error", "LieferscheinNetzwerkfehler: offline"],
    ],
  ])("%s: says so and prints nothing", async (_case, request, setup, shown) => {
    const run = station(setup as Setup);
    await printDeliveryNote(request as { order: OrderRecord | null; warehouseId: string | null }, run.deps);
    expect(toasts()).toEqual([shown]);
    expect(run.jobs).toEqual([]);
    expect(run.deps.showPdfModal).not.toHaveBeenCalled();
  });
});
