import { describe, expect, test } from "vitest";
import {
  gateIssueNote,
  gateShipment,
  gateSteps,
  latestInvoice,
  normalizeTariffCode,
  pickTariffCode,
  readCustomsExport,
  requiredCopies,
  TARIFF_CODE_RULE,
} from "./customs-gate.js";

const reason = (code: string, message = `${code} text`, exportShipmentId?: string) => ({ code, message, ...(exportShipmentId ? { exportShipmentId } : {}) });

describe("gate steps", () => {
  test("attach before invoice in the answer: the invoice step comes first, each with its messages", () => {
    const view = gateSteps({
      blocked: true,
      reasons: [reason("DOCUMENTS_NOT_ATTACHED", "nicht beigelegt"), reason("INVOICE_NOT_PRINTED", "nicht gedruckt")],
    } as never);
    expect(view.steps.map((step) => [step.id, step.title, step.action, step.messages])).toEqual([
      ["invoice", "Handelsrechnung drucken", "Handelsrechnung drucken", ["nicht gedruckt"]],
      ["attach", "Dokumente außen am Paket anbringen", "Ausgedruckt und außen beigelegt", ["nicht beigelegt"]],
    ]);
    expect(view.blocked).toBe(true);
  });

  test("both invoice codes are one step; unknown reasons by message, else code; unconfirmed has a hint and no button", () => {
    const state = readCustomsExport({
      data: {
        packGate: {
          blocked: true,
          reasons: [
            reason("INVOICE_MISSING", "fehlt"),
            reason("INVOICE_NOT_PRINTED", "ungedruckt"),
            reason("FOO", ""),
            reason("BAR", "Bar offen"),
            reason("CUSTOMS_SHIPMENT_NOT_CONFIRMED"),
          ],
        },
      },
    });
    const view = gateSteps(state.packGate);
    expect(view.steps.map((step) => step.id)).toEqual(["unconfirmed", "invoice"]);
    expect(view.steps[1].messages).toEqual(["fehlt", "ungedruckt"]);
    expect(view.steps[0]).toMatchObject({ action: null, hint: "Das lässt sich nur in Quarlon klären (Abgleich der Sendungsanlage)." });
    expect(view.unknown).toEqual(["FOO", "Bar offen"]);
  });

  test.each([
    [true, true],
    ["true", false],
    [undefined, false],
  ])("blocked %s read as %s", (blocked, expected) => {
    expect(gateSteps(readCustomsExport({ packGate: { blocked, reasons: [] } }).packGate).blocked).toBe(expected);
  });
});

describe("gate shipment and its invoice", () => {
  const state = readCustomsExport({
    shipments: [{ id: "s1", invoice_copies: 2 }, { id: "s2" }],
    documents: [
      { id: "d1", export_shipment_id: "s2", version: 1 },
      { id: "d3", export_shipment_id: "s1", version: 5 },
      { id: "d2", export_shipment_id: "s2", version: 2 },
    ],
    packGate: { blocked: true, reasons: [reason("X"), reason("Y", "y", "nope"), reason("Z", "z", "s2")] },
  });

  test("the first reason naming an existing shipment wins; else the first shipment; none without shipments", () => {
    expect(gateShipment(state)?.id).toBe("s2");
    expect(gateShipment({ ...state, packGate: { blocked: true, reasons: [] } })?.id).toBe("s1");
    expect(gateShipment({ ...state, shipments: [] })).toBeNull();
  });

  test("the latest invoice is the highest version of that shipment", () => {
    expect(latestInvoice(state, "s2")?.id).toBe("d2");
    expect(latestInvoice(state, "s9")).toBeNull();
  });

  test.each([
    [{ invoice_copies: 2 }, { required_copies: 3 }, 3],
    [{ invoice_copies: 2.7 }, { required_copies: 0 }, 2],
    [{ invoice_copies: 0 }, null, 1],
    [{ invoice_copies: null }, { required_copies: null }, 1],
    [null, { required_copies: 0.5 }, 1],
  ])("copies of %o with %o: %i", (shipment, document, copies) => {
    expect(requiredCopies(shipment, document)).toBe(copies);
  });
});

describe("tariff codes", () => {
  const codes = [
    { variant_id: null, market: "us", code: "1234.56.78" },
    { variant_id: "V", market: "US", code: "9999.99" },
    { variant_id: "W", market: "CH", code: "1111.11" },
  ];

  test.each([
    ["US", "V", "9999.99"],
    ["us", "other", "1234.56.78"],
    ["US", null, "1234.56.78"],
    ["CA", "V", null],
    ["CH", "V", null],
  ])("market %s, variant %s → %s", (market, variantId, code) => {
    expect(pickTariffCode(codes, market, variantId)?.code ?? null).toBe(code);
  });

  test.each([
    ["6109.10.00", "61091000"],
    [" 6109 10-00 ", "61091000"],
    ["610910", "610910"],
    ["6109-10 00 12 34", "610910001234"],
    ["123456789012", "123456789012"],
  ])("%s is valid as %s", (input, code) => {
    expect(normalizeTariffCode(input)).toEqual({ ok: true, code });
  });

  test.each(["6109", "6109.10.00.12.34.56", "12345a", "", "6109/10/00"])("%s is refused", (input) => {
    expect(normalizeTariffCode(input)).toEqual({ ok: false, message: TARIFF_CODE_RULE });
  });
});

test("the issue note lists the open reasons, or says unknown", () => {
  expect(gateIssueNote({ blocked: true, reasons: [reason("A", "Rechnung fehlt"), reason("B", "")] as never })).toBe(
    "Zollsendung ohne vollständigen Packabschluss weitergegeben. Offen: Rechnung fehlt | B",
  );
  expect(gateIssueNote({ blocked: true, reasons: [] })).toBe("Zollsendung ohne vollständigen Packabschluss weitergegeben. Offen: unbekannt");
});
