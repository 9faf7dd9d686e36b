// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { networkError } from "../../../core/api/error.js";
import { closeAllModals } from "../../../core/kit/index.js";
import type { ToastOptions } from "../../../core/kit/index.js";
import type { OrderRecord } from "../logic/order-record.js";
import { ok, refused, routedApi } from "./customs-api.fixture.js";
import { runCustomsGate } from "./customs-gate.js";
import type { CustomsGateEnv, InvoicePrinter } from "./gate-env.js";

const ORDER = { id: "o-1", order_number: "#2001", shipping_address: { country_code: "CH" } } as unknown as OrderRecord;
const EXPORT = "/api/orders/o-1/customs-export";
const PDF = "JVBERi0xLjQK";

type Reason = { code: string; message: string; exportShipmentId?: string };

/** The server side of one customs shipment whose gate reasons follow what was done. */
function customsServer({ documents = [] as object[], verified = true, printed = false, attached = false } = {}) {
  const state = { documents: [...documents], verified, printed, attached };
  const reasons = (): Reason[] => [
    ...(state.verified ? [] : [{ code: "VERIFICATION_NOT_MATCHED", message: "nicht abgeglichen" }]),
    ...(state.documents.length === 0
      ? [{ code: "INVOICE_MISSING", message: "Rechnung fehlt" }]
      : state.printed
        ? []
        : [{ code: "INVOICE_NOT_PRINTED", message: "nicht gedruckt" }]),
    ...(state.attached ? [] : [{ code: "DOCUMENTS_NOT_ATTACHED", message: "nicht beigelegt", exportShipmentId: "s1" }]),
  ];
  const server = routedApi({
    [`GET ${EXPORT}`]: () =>
      ok({
        shipments: [{ id: "s1", tracking_number: "PK123", invoice_copies: 2 }],
        documents: state.documents,
        packGate: { blocked: reasons().length > 0, reasons: reasons() },
      }),
    [`POST ${EXPORT}/s1/verify`]: () => ((state.verified = true), ok({ status: "matched", checks: [] })),
    [`POST ${EXPORT}/s1/invoice`]: () => (
      state.documents.push({ id: "d-new", export_shipment_id: "s1", version: 1 }),
      ok({ documentId: "d-new", version: 1 }, 201)
    ),
    [`GET /api/customs-documents/d-new`]: () => new Response("%PDF-1.4\n", { status: 200, headers: { "content-type": "application/pdf" } }),
    [`GET /api/customs-documents/d2`]: () => new Response("%PDF-1.4\n", { status: 200, headers: { "content-type": "application/pdf" } }),
    [`POST /api/customs-documents/d-new/print`]: (body) => ((state.printed = (body as { success: boolean }).success), ok({})),
    [`POST /api/customs-documents/d2/print`]: (body) => ((state.printed = (body as { success: boolean }).success), ok({})),
    [`POST ${EXPORT}/s1/attach`]: () => (state.printed ? ((state.attached = true), ok({})) : refused(409, "nicht gedruckt", "INVOICE_NOT_PRINTED")),
    [`POST /api/tenant/issues`]: (body) => ok({ issue: body }, 201),
  });
  return { ...server, state };
}

let shown: { title: string; pdf: string }[];
let toasts: { text: string; options: ToastOptions }[];
let printed: string[];

function envFor(server: ReturnType<typeof routedApi>, { active = true, slip = null as ReturnType<InvoicePrinter["slip"]> } = {}): CustomsGateEnv {
  let n = 0;
  // A dialog of an earlier test closed by the clean-up reports into its own lists.
  const [told, shownHere] = [toasts, shown];
  return {
    api: server.api,
    isActive: () => active,
    toast: (text, options) => void told.push({ text, options }),
    printer: { slip: () => slip, showPdf: (title, pdf) => void shownHere.push({ title, pdf }) },
    newKey: () => `key-${++n}`,
  };
}

const settle = async () => {
  for (let i = 0; i < 10; i++) await new Promise((resolve) => setTimeout(resolve, 0));
};
const dialogText = () => document.querySelector(".modal")?.textContent ?? null;
const buttons = () => [...document.querySelectorAll<HTMLButtonElement>(".modal .customs-gate-step button")].map((b) => [b.textContent, b.disabled]);
const click = async (text: string) => {
  const found = [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === text);
  if (!found) throw new Error(`no button "${text}" in: ${dialogText()}`);
  found.click();
  await settle();
};
const posts = (server: ReturnType<typeof routedApi>) => server.sent.filter((sent) => sent.method === "POST").map((sent) => sent.path);

beforeEach(() => {
  document.body.replaceChildren();
  shown = [];
  toasts = [];
  printed = [];
});
afterEach(async () => {
  closeAllModals();
  await settle();
});

describe("the gate dialog", () => {
  it("reasons attach and invoice: the invoice step comes first with the only enabled button; the walk through print dialog, confirmation and attach ends with 'Erledigt · weiter' and no issue", async () => {
    const server = customsServer();
    const done = runCustomsGate(ORDER, envFor(server));
    await settle();
    expect(dialogText()).toContain("Zollsendung PK123 — diese Schritte fehlen noch. Erst danach geht es zum nächsten Auftrag.");
    expect(dialogText()).not.toContain("Betrifft Auftrag");
    expect(buttons()).toEqual([
      ["Handelsrechnung drucken", false],
      ["Ausgedruckt und außen beigelegt", true],
    ]);
    expect([...document.querySelectorAll(".modal-foot button")].map((b) => b.textContent)).toEqual(["Später klären — Problem melden"]);

    await click("Handelsrechnung drucken");
    // No invoice yet: version 1 is made, and the shipment's two copies are asked for in the print dialog.
    expect(shown).toEqual([{ title: "Handelsrechnung — #2001", pdf: PDF }]);
    expect(buttons()).toEqual([
      ["Handelsrechnung drucken", false],
      ["Alle 2 Exemplare gedruckt", false],
      ["Ausgedruckt und außen beigelegt", true],
    ]);
    await click("Alle 2 Exemplare gedruckt");
    expect(server.sent.find((sent) => sent.path === "/api/customs-documents/d-new/print")?.body).toEqual({ success: true, copies: 2 });
    expect(buttons()).toEqual([["Ausgedruckt und außen beigelegt", false]]);

    await click("Ausgedruckt und außen beigelegt");
    expect(dialogText()).toContain("✓ Zolldokumente vollständig — das Paket kann raus.");
    await click("Erledigt · weiter");
    await done;
    expect(posts(server)).toEqual([`${EXPORT}/s1/invoice`, "/api/customs-documents/d-new/print", `${EXPORT}/s1/attach`]);
    expect(server.sent.filter((sent) => sent.method === "POST").every((sent) => sent.key)).toBe(true);
    expect(toasts).toEqual([]);
  });

  it("the latest of two invoices is printed on the slip printer as often as required and reported", async () => {
    const server = customsServer({
      documents: [
        { id: "d1", export_shipment_id: "s1", version: 1, required_copies: 1 },
        { id: "d2", export_shipment_id: "s1", version: 2, required_copies: 3 },
      ],
    });
    const slip = { name: "Büro-Laser", print: async (pdf: string) => void printed.push(pdf) };
    void runCustomsGate(ORDER, envFor(server, { slip }));
    await settle();
    await click("Handelsrechnung drucken");
    expect(printed).toEqual([PDF, PDF, PDF]);
    expect(server.sent.find((sent) => sent.path === "/api/customs-documents/d2/print")?.body).toEqual({ success: true, copies: 3 });
    expect(toasts.map((toast) => toast.text)).toEqual(["Handelsrechnung 3× an „Büro-Laser“ gesendet."]);
    expect(shown).toEqual([]);
  });

  it("a failed print is reported with no copies and its error, shown under the action's name, and the state is read again", async () => {
    const server = customsServer({ documents: [{ id: "d2", export_shipment_id: "s1", version: 2 }] });
    const slip = { name: "Büro-Laser", print: async () => Promise.reject(new Error("Drucker offline")) };
    void runCustomsGate(ORDER, envFor(server, { slip }));
    await settle();
    const reads = server.sent.filter((sent) => sent.method === "GET" && sent.path === EXPORT).length;
    await click("Handelsrechnung drucken");
    expect(server.sent.find((sent) => sent.path === "/api/customs-documents/d2/print")?.body).toEqual({ success: false, copies: 0, error: "Drucker offline" });
    expect(toasts).toEqual([{ text: "Drucker offline", options: { type: "error", title: "Handelsrechnung" } }]);
    expect(server.sent.filter((sent) => sent.method === "GET" && sent.path === EXPORT)).toHaveLength(reads + 1);
    expect(buttons()[0]).toEqual(["Handelsrechnung drucken", false]);
  });

  it("an attach whose answer is lost: the state read again shows it done, nothing is sent twice", async () => {
    const server = customsServer({ documents: [{ id: "d2", export_shipment_id: "s1", version: 1 }], printed: true });
    server.routes[`POST ${EXPORT}/s1/attach`] = () => ((server.state.attached = true), networkError("connection reset"));
    const done = runCustomsGate(ORDER, envFor(server));
    await settle();
    await click("Ausgedruckt und außen beigelegt");
    expect(toasts.map((toast) => toast.options.title)).toEqual(["Beilegen bestätigen"]);
    expect(dialogText()).toContain("✓ Zolldokumente vollständig");
    await click("Erledigt · weiter");
    await done;
    expect(posts(server)).toEqual([`${EXPORT}/s1/attach`]);
  });

  it("shown for an order the packer has left: the dialog names that order, and every call is for it", async () => {
    const server = customsServer({ verified: false });
    void runCustomsGate(ORDER, envFor(server, { active: false }));
    await settle();
    expect(dialogText()).toContain("Betrifft Auftrag #2001 — nicht den Auftrag, der gerade offen ist.");
    expect(buttons()[0]).toEqual(["Jetzt abgleichen", false]);
    await click("Jetzt abgleichen");
    expect(server.sent.every((sent) => sent.path.startsWith("/api/orders/o-1/"))).toBe(true);
  });
});

describe("leaving or failing while blocked", () => {
  it.each([
    ["the ×", ".modal-dismiss"],
    ["'Später klären — Problem melden'", ".modal-foot button"],
  ])("closing with %s files a HIGH issue with the open reasons and warns", async (_name, selector) => {
    const server = customsServer();
    const done = runCustomsGate(ORDER, envFor(server));
    await settle();
    document.querySelector<HTMLButtonElement>(selector)!.click();
    await done;
    const issue = server.sent.find((sent) => sent.path === "/api/tenant/issues");
    expect(issue?.body).toMatchObject({ orderId: "o-1", severity: "HIGH", category: "SONSTIGES" });
    expect((issue?.body as { description: string }).description).toContain(
      "Zollsendung ohne vollständigen Packabschluss weitergegeben. Offen: Rechnung fehlt | nicht beigelegt",
    );
    expect(issue?.key).toBeTruthy();
    expect(toasts).toEqual([
      { text: "Problemfall angelegt — die Zollsperre bleibt in Quarlon bestehen.", options: { type: "warn", title: "Zoll", timeout: 7000 } },
    ]);
  });

  it("an issue that cannot be filed says so", async () => {
    const server = customsServer();
    server.routes["POST /api/tenant/issues"] = () => refused(500, "Datenbank weg");
    const done = runCustomsGate(ORDER, envFor(server));
    await settle();
    await click("Später klären — Problem melden");
    await done;
    expect(toasts.map((toast) => [toast.text, toast.options.timeout])).toEqual([
      ["Zollsperre offen und Problemfall nicht angelegt: Datenbank weg. Bitte in Quarlon klären.", 9000],
    ]);
  });

  it.each([
    ["a server without customs export (404)", ORDER, () => refused(404, "Not found", "NOT_FOUND"), [], false],
    [
      "a failed read for a third country",
      ORDER,
      () => refused(503, "Wartung"),
      ["Zollstatus nicht abrufbar: Wartung. Bitte in Quarlon prüfen.", "Problemfall angelegt — die Zollsperre bleibt in Quarlon bestehen."],
      true,
    ],
    [
      "a failed read for a parcel inside the EU",
      { ...ORDER, shipping_address: { country_code: "AT" } },
      () => refused(503, "Wartung"),
      ["Zollstatus nicht abrufbar: Wartung. Bitte in Quarlon prüfen."],
      false,
    ],
  ])("%s: no dialog; told %j, issue %s", async (_name, order, answer, told, issue) => {
    const server = routedApi({ [`GET ${EXPORT}`]: answer, "POST /api/tenant/issues": () => ok({}, 201) });
    await runCustomsGate(order as OrderRecord, envFor(server));
    expect(dialogText()).toBeNull();
    expect(toasts.map((toast) => toast.text)).toEqual(told);
    expect(server.sent.some((sent) => sent.path === "/api/tenant/issues")).toBe(issue);
  });

  it("an open gate opens no dialog", async () => {
    const server = customsServer({ documents: [{ id: "d2", export_shipment_id: "s1" }], printed: true, attached: true });
    await runCustomsGate(ORDER, envFor(server));
    expect(dialogText()).toBeNull();
    expect(posts(server)).toEqual([]);
  });
});
