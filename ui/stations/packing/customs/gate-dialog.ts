// The dialog "Zolldokumente" after the label of a customs shipment: the server's gate reasons as
// the steps at the table (verify, print the invoice, attach the papers), one action at a time and
// only the first step's, the state read again after each. It ends with "Erledigt · weiter" once
// the gate is open, or by leaving it blocked, which the caller turns into an issue.
import { errorToastText, h, openModal, type ModalAction } from "../../../core/kit/index.js";
import { isOutcomeUnknown } from "../../../core/api/error.js";
import { isRecord } from "../../../core/records.js";
import type { OrderRecord } from "../logic/order-record.js";
import { orderNumberText } from "../logic/pack-preflight.js";
import {
  gateShipment,
  gateSteps,
  latestInvoice,
  readCustomsExport,
  requiredCopies,
  type CustomsExportState,
  type GateStep,
  type GateStepId,
} from "./logic/customs-gate.js";
import type { CustomsGateEnv } from "./gate-env.js";

export const GATE_TEXTS = Object.freeze({
  title: "Zolldokumente",
  blocked: (tracking: string) => `Zollsendung ${tracking} — diese Schritte fehlen noch. Erst danach geht es zum nächsten Auftrag.`,
  otherOrder: (number: string) => `Betrifft Auftrag ${number} — nicht den Auftrag, der gerade offen ist.`,
  done: "✓ Zolldokumente vollständig — das Paket kann raus.",
  later: "Später klären — Problem melden",
  finish: "Erledigt · weiter",
  running: "Läuft …",
  allPrinted: (copies: number) => `Alle ${copies} Exemplare gedruckt`,
  notFound: "Zollsendung nicht gefunden.",
  mismatch: "Abgleich zeigt Abweichungen — Zolldaten bei Pakajo prüfen.",
  unavailable: "Pakajo nicht erreichbar — später erneut abgleichen.",
  sentToPrinter: (copies: number, printer: string) => `Handelsrechnung ${copies}× an „${printer}“ gesendet.`,
  invoiceTitle: (number: string) => `Handelsrechnung — ${number}`,
});

const ACTION_NAMES: Record<Exclude<GateStepId, "unconfirmed"> | "confirm", string> = {
  verify: "Abgleich",
  invoice: "Handelsrechnung",
  attach: "Beilegen bestätigen",
  confirm: "Druck bestätigen",
};

type ActionId = keyof typeof ACTION_NAMES;

const MAX_PRINT_ERROR = 500;
const dataOf = (answer: unknown): Record<string, unknown> => (isRecord(answer) && isRecord(answer.data) ? answer.data : isRecord(answer) ? answer : {});
const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));
/** No answer to a booking: it may have been carried out, so its key is kept for a repeat. */
const answerLost = (error: unknown) => isOutcomeUnknown(error) || (isRecord(error) && (error as { code?: unknown }).code === "NETWORK");

/** Resolves with the gate state the dialog ended with. */
export function openCustomsGateDialog(order: OrderRecord, initial: CustomsExportState, env: CustomsGateEnv): Promise<CustomsExportState> {
  let state = initial;
  let running: ActionId | null = null;
  /** An invoice shown in the print dialog: the packer confirms the copies. */
  let awaitingCopies: { documentId: string; copies: number } | null = null;
  /** One key per intended booking, kept until its outcome is known. */
  const keys = new Map<string, string>();
  const number = orderNumberText(order);

  const modal = openModal({ title: GATE_TEXTS.title, wide: true });
  const done = modal.closed.then(() => state);

  function keyFor(name: string): string {
    let key = keys.get(name);
    if (!key) {
      key = env.newKey();
      keys.set(name, key);
    }
    return key;
  }

  /** A booking with its kept key: the key is dropped once the answer (success or refusal) is known. */
  async function book<T>(name: string, send: (key: string) => Promise<T>): Promise<T> {
    try {
      const answer = await send(keyFor(name));
      keys.delete(name);
      return answer;
    } catch (error) {
      if (!answerLost(error)) keys.delete(name);
      throw error;
    }
  }

  function shipmentOrFail() {
    const shipment = gateShipment(state);
    if (!shipment) throw new Error(GATE_TEXTS.notFound);
    return shipment;
  }

  async function verify(): Promise<void> {
    const shipment = shipmentOrFail();
    const answer = await book(`verify:${shipment.id}`, (key) => env.api.customsVerify(String(order.id), shipment.id, { idempotencyKey: key }));
    const status = dataOf(answer).status;
    if (status === "mismatch") env.toast(GATE_TEXTS.mismatch, { type: "warn", title: "Abgleich" });
    if (status === "unavailable") env.toast(GATE_TEXTS.unavailable, { type: "warn", title: "Abgleich" });
  }

  async function reportPrint(documentId: string, body: { success: boolean; copies: number; error?: string }): Promise<void> {
    await book(`print:${documentId}:${body.success}:${body.copies}`, (key) => env.api.customsDocumentPrinted(documentId, body, { idempotencyKey: key }));
  }

  async function printInvoice(): Promise<void> {
    const shipment = shipmentOrFail();
    const latest = latestInvoice(state, shipment.id);
    let documentId: string;
    let copies: number;
    if (latest) {
      documentId = latest.id;
      copies = requiredCopies(shipment, latest);
    } else {
      const created = dataOf(await book(`invoice:${shipment.id}`, (key) => env.api.customsInvoice(String(order.id), shipment.id, { idempotencyKey: key })));
      documentId = String(created.documentId ?? "");
      copies = requiredCopies(shipment, null);
    }
    const pdf = await env.api.customsDocumentPdf(documentId);
    const printer = env.printer.slip();
    if (!printer) {
      env.printer.showPdf(GATE_TEXTS.invoiceTitle(number), pdf);
      awaitingCopies = { documentId, copies };
      return;
    }
    try {
      for (let copy = 0; copy < copies; copy++) await printer.print(pdf);
    } catch (error) {
      await reportPrint(documentId, { success: false, copies: 0, error: messageOf(error).slice(0, MAX_PRINT_ERROR) }).catch(() => {});
      throw error;
    }
    await reportPrint(documentId, { success: true, copies });
    env.toast(GATE_TEXTS.sentToPrinter(copies, printer.name), { type: "ok", title: "Handelsrechnung" });
  }

  async function confirmCopies(): Promise<void> {
    if (!awaitingCopies) return;
    await reportPrint(awaitingCopies.documentId, { success: true, copies: awaitingCopies.copies });
    awaitingCopies = null;
  }

  async function attach(): Promise<void> {
    const shipment = shipmentOrFail();
    await book(`attach:${shipment.id}`, (key) => env.api.customsAttach(String(order.id), shipment.id, { idempotencyKey: key }));
  }

  const ACTIONS: Record<ActionId, () => Promise<void>> = { verify, invoice: printInvoice, attach, confirm: confirmCopies };

  async function act(id: ActionId): Promise<void> {
    if (running) return;
    running = id;
    draw();
    try {
      await ACTIONS[id]();
    } catch (error) {
      env.toast(errorToastText(error), { type: "error", title: ACTION_NAMES[id] });
    }
    // Whatever the answer, the server's state tells what is done now.
    try {
      state = readCustomsExport(await env.api.orderCustomsExport(String(order.id)));
    } catch (error) {
      env.toast(errorToastText(error), { type: "error", title: "Zollstatus" });
    }
    running = null;
    draw();
  }

  function stepButton(step: GateStep, first: boolean): HTMLElement | null {
    if (!step.action) return null;
    const id = step.id as ActionId;
    const button = h(
      "button",
      { type: "button", class: "btn btn-primary btn-small", disabled: !first || running !== null },
      running === id ? GATE_TEXTS.running : step.action,
    );
    button.addEventListener("click", () => void act(id));
    return button;
  }

  function copiesButton(step: GateStep): HTMLElement | null {
    if (step.id !== "invoice" || !awaitingCopies) return null;
    const button = h(
      "button",
      { type: "button", class: "btn btn-small", disabled: running !== null },
      running === "confirm" ? GATE_TEXTS.running : GATE_TEXTS.allPrinted(awaitingCopies.copies),
    );
    button.addEventListener("click", () => void act("confirm"));
    return button;
  }

  function draw(): void {
    const view = gateSteps(state.packGate);
    const other = env.isActive() ? null : h("p", { class: "customs-gate-order" }, GATE_TEXTS.otherOrder(number));
    if (!view.blocked) {
      const actions: ModalAction[] = [{ label: GATE_TEXTS.finish, class: "btn btn-primary" }];
      modal.update({ body: h("div", { class: "customs-gate" }, other, h("p", { class: "customs-gate-done" }, GATE_TEXTS.done)), actions });
      return;
    }
    const tracking = gateShipment(state)?.tracking_number ?? "—";
    const list = h(
      "ol",
      { class: "customs-gate-steps" },
      ...view.steps.map((step, i) =>
        h(
          "li",
          { class: "customs-gate-step", "data-step": step.id },
          h("strong", null, step.title),
          ...step.messages.map((message) => h("div", { class: "customs-gate-reason" }, message)),
          step.hint ? h("div", { class: "customs-gate-hint" }, step.hint) : null,
          h("div", { class: "customs-gate-actions" }, stepButton(step, i === 0), copiesButton(step)),
        ),
      ),
      ...view.unknown.map((text) => h("li", { class: "customs-gate-step is-unknown" }, text)),
    );
    modal.update({
      body: h("div", { class: "customs-gate" }, other, h("p", null, GATE_TEXTS.blocked(tracking)), list),
      actions: [{ label: GATE_TEXTS.later, class: "btn" }],
    });
  }

  draw();
  return done;
}
