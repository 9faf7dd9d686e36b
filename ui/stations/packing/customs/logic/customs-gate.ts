// Rules of the customs papers at the packing table: which export shipment the server's pack gate
// is about, which of its invoice documents is current, the steps the gate reasons stand for (in
// the order they happen at the table), the invoice copies, the tariff code of a line for the
// destination market, and what a tariff code typed at the table must look like.
import { isRecord } from "../../../../core/records.js";

export interface CustomsShipment {
  id: string;
  status: string;
  commercial_invoice_required: boolean;
  invoice_copies: number | null;
  verification_status: string | null;
  attached_confirmed_at: string | null;
  tracking_number: string | null;
}

export interface CustomsDocument {
  id: string;
  export_shipment_id: string;
  version: number;
  invoice_number: string | null;
  required_copies: number | null;
  print_status: string | null;
  printed_copies: number | null;
}

export interface GateReason {
  code: string;
  message: string;
  exportShipmentId: string | null;
}

export interface PackGate {
  blocked: boolean;
  reasons: GateReason[];
}

export interface CustomsExportState {
  shipments: CustomsShipment[];
  documents: CustomsDocument[];
  packGate: PackGate;
}

export type GateStepId = "unconfirmed" | "verify" | "invoice" | "attach";

export interface GateStepInfo {
  id: GateStepId;
  codes: readonly string[];
  title: string;
  /** The button's text; none where the station cannot act. */
  action: string | null;
  hint: string | null;
}

/** In the order in which the steps happen at the table. */
export const GATE_STEPS: readonly GateStepInfo[] = Object.freeze([
  {
    id: "unconfirmed",
    codes: ["CUSTOMS_SHIPMENT_NOT_CONFIRMED"],
    title: "Sendung bei Pakajo nicht bestätigt",
    action: null,
    hint: "Das lässt sich nur in Quarlon klären (Abgleich der Sendungsanlage).",
  },
  { id: "verify", codes: ["VERIFICATION_NOT_MATCHED"], title: "Mit Pakajo abgleichen", action: "Jetzt abgleichen", hint: null },
  { id: "invoice", codes: ["INVOICE_MISSING", "INVOICE_NOT_PRINTED"], title: "Handelsrechnung drucken", action: "Handelsrechnung drucken", hint: null },
  {
    id: "attach",
    codes: ["DOCUMENTS_NOT_ATTACHED"],
    title: "Dokumente außen am Paket anbringen",
    action: "Ausgedruckt und außen beigelegt",
    hint: null,
  },
]);

export interface GateStep extends GateStepInfo {
  messages: string[];
}

export interface GateView {
  blocked: boolean;
  steps: GateStep[];
  /** Reasons of no known step, shown by their message (else their code). */
  unknown: string[];
}

const text = (value: unknown): string => (typeof value === "string" ? value.trim() : typeof value === "number" ? String(value) : "");
const textOrNull = (value: unknown): string | null => text(value) || null;
const numberOrNull = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);
const records = (value: unknown): Record<string, unknown>[] => (Array.isArray(value) ? value.filter(isRecord) : []);

function readShipment(raw: Record<string, unknown>): CustomsShipment {
  return {
    id: text(raw.id),
    status: text(raw.status),
    commercial_invoice_required: raw.commercial_invoice_required === true,
    invoice_copies: numberOrNull(raw.invoice_copies),
    verification_status: textOrNull(raw.verification_status),
    attached_confirmed_at: textOrNull(raw.attached_confirmed_at),
    tracking_number: textOrNull(raw.tracking_number),
  };
}

function readDocument(raw: Record<string, unknown>): CustomsDocument {
  return {
    id: text(raw.id),
    export_shipment_id: text(raw.export_shipment_id),
    version: numberOrNull(raw.version) ?? 0,
    invoice_number: textOrNull(raw.invoice_number),
    required_copies: numberOrNull(raw.required_copies),
    print_status: textOrNull(raw.print_status),
    printed_copies: numberOrNull(raw.printed_copies),
  };
}

function readReason(raw: Record<string, unknown>): GateReason {
  return { code: text(raw.code), message: text(raw.message), exportShipmentId: textOrNull(raw.exportShipmentId) };
}

/** The customs export answer (envelope or its data), read tolerantly; a gate that is not `true` is open. */
export function readCustomsExport(answer: unknown): CustomsExportState {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : isRecord(answer) ? answer : {};
  const gate = isRecord(data.packGate) ? data.packGate : {};
  return {
    shipments: records(data.shipments).map(readShipment),
    documents: records(data.documents).map(readDocument),
    packGate: { blocked: gate.blocked === true, reasons: records(gate.reasons).map(readReason) },
  };
}

/** The shipment the reasons point to, else the first one; null without shipments. */
export function gateShipment(state: CustomsExportState): CustomsShipment | null {
  for (const reason of state.packGate.reasons) {
    const named = reason.exportShipmentId ? state.shipments.find((shipment) => shipment.id === reason.exportShipmentId) : undefined;
    if (named) return named;
  }
  return state.shipments[0] ?? null;
}

/** The shipment's document with the highest version; null when it has none. */
export function latestInvoice(state: CustomsExportState, shipmentId: string): CustomsDocument | null {
  let latest: CustomsDocument | null = null;
  for (const document of state.documents) {
    if (document.export_shipment_id === shipmentId && (latest === null || document.version > latest.version)) latest = document;
  }
  return latest;
}

export function gateSteps(gate: PackGate): GateView {
  const steps = GATE_STEPS.map((step) => ({
    ...step,
    messages: gate.reasons.filter((reason) => step.codes.includes(reason.code)).map((reason) => reason.message || reason.code),
  })).filter((step) => gate.reasons.some((reason) => step.codes.includes(reason.code)));
  const known = new Set(GATE_STEPS.flatMap((step) => step.codes));
  const unknown = gate.reasons.filter((reason) => !known.has(reason.code)).map((reason) => reason.message || reason.code);
  return { blocked: gate.blocked, steps, unknown };
}

const positiveCount = (value: number | null | undefined): number | null => (typeof value === "number" && value > 0 ? Math.trunc(value) || null : null);

/** The document's required copies, else the shipment's invoice copies; at least 1. */
export function requiredCopies(shipment: Pick<CustomsShipment, "invoice_copies"> | null, document: Pick<CustomsDocument, "required_copies"> | null): number {
  return positiveCount(document?.required_copies) ?? positiveCount(shipment?.invoice_copies) ?? 1;
}

export interface TariffCodeEntry {
  variant_id: string | null;
  market: string;
  code: string;
}

/** The entries of `tariffCodes` in a product customs answer (envelope or its data). */
export function readTariffCodes(answer: unknown): TariffCodeEntry[] {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : isRecord(answer) ? answer : {};
  return records(data.tariffCodes).map((raw) => ({ variant_id: textOrNull(raw.variant_id), market: text(raw.market), code: text(raw.code) }));
}

/** The code for exactly this variant in the market, else the product-wide one; null when neither exists. */
export function pickTariffCode(codes: readonly TariffCodeEntry[], market: string, variantId: string | null): TariffCodeEntry | null {
  const wanted = market.trim().toUpperCase();
  const inMarket = codes.filter((entry) => entry.market.trim().toUpperCase() === wanted);
  const own = variantId ? inMarket.find((entry) => entry.variant_id === variantId) : undefined;
  return own ?? inMarket.find((entry) => !entry.variant_id) ?? null;
}

export const TARIFF_CODE_RULE = "Tarifcode: 6–12 Ziffern (Punkte und Leerzeichen sind erlaubt).";

/** Blanks, dots and hyphens are only the way codes are written; 6 to 12 digits must remain. */
export function normalizeTariffCode(input: string): { ok: true; code: string } | { ok: false; message: string } {
  const code = input.replace(/[\s.-]+/g, "");
  return /^\d{6,12}$/.test(code) ? { ok: true, code } : { ok: false, message: TARIFF_CODE_RULE };
}

export function gateIssueNote(gate: PackGate): string {
  const messages = gate.reasons.map((reason) => reason.message || reason.code).filter((message) => message !== "");
  return `Zollsendung ohne vollständigen Packabschluss weitergegeben. Offen: ${messages.length > 0 ? messages.join(" | ") : "unbekannt"}`;
}
