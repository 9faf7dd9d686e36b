// The customs gate after a label: the server's export state of the shipment's own order decides
// whether the papers are complete; a blocked gate holds the next order in the dialog until it is
// open or an issue records what is still missing. A customs block never passes silently: a state
// that cannot be read is said, and for a third country also filed as an issue.
import { isUnknownRoute } from "../../../core/api/error.js";
import type { OrderRecord } from "../logic/order-record.js";
import { buildPackExceptionIssue } from "../logic/pack-issue.js";
import { openCustomsGateDialog } from "./gate-dialog.js";
import type { CustomsGateEnv } from "./gate-env.js";
import { gateIssueNote, readCustomsExport, type CustomsExportState, type PackGate } from "./logic/customs-gate.js";
import { customsMarket } from "./logic/customs-lines.js";

export const GATE_RESULT_TEXTS = Object.freeze({
  unreadable: (message: string) => `Zollstatus nicht abrufbar: ${message}. Bitte in Quarlon prüfen.`,
  issueFiled: "Problemfall angelegt — die Zollsperre bleibt in Quarlon bestehen.",
  issueFailed: (message: string) => `Zollsperre offen und Problemfall nicht angelegt: ${message}. Bitte in Quarlon klären.`,
});

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** The HIGH issue that keeps an open customs block on record. */
async function fileGateIssue(order: OrderRecord, gate: PackGate, env: CustomsGateEnv): Promise<void> {
  try {
    const issue = buildPackExceptionIssue({ order, kind: "override", severity: "HIGH", note: gateIssueNote(gate) });
    if (!issue) throw new Error("Auftrag ohne ID");
    await env.api.createIssue({ ...issue }, { idempotencyKey: env.newKey() });
    env.toast(GATE_RESULT_TEXTS.issueFiled, { type: "warn", title: "Zoll", timeout: 7000 });
  } catch (error) {
    env.toast(GATE_RESULT_TEXTS.issueFailed(messageOf(error)), { type: "error", title: "Zoll", timeout: 9000 });
  }
}

/** Runs for the shipment's own order, also when the packer has moved on; resolves when the label flow may go on. */
export async function runCustomsGate(order: OrderRecord, env: CustomsGateEnv): Promise<void> {
  let state: CustomsExportState;
  try {
    state = readCustomsExport(await env.api.orderCustomsExport(String(order.id)));
  } catch (error) {
    // A server without customs export has no gate.
    if (isUnknownRoute(error)) return;
    env.toast(GATE_RESULT_TEXTS.unreadable(messageOf(error)), { type: "warn", title: "Zoll", timeout: 8000 });
    if (customsMarket(order) !== null) await fileGateIssue(order, { blocked: true, reasons: [] }, env);
    return;
  }
  if (!state.packGate.blocked) return;
  const ended = await openCustomsGateDialog(order, state, env);
  if (ended.packGate.blocked) await fileGateIssue(order, ended.packGate, env);
}
