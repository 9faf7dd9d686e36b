// The issue a packing-table problem becomes: a scan mismatch, a missing position, or an override
// or customs problem that must not be lost.
import { DEFAULT_SEVERITY, TITLE_MAX_LENGTH, type IssueSeverity, type NewIssue } from "../../../core/issues/logic/issue-report.js";
import type { OrderRecord } from "./order-record.js";
import { orderNumberText } from "./pack-preflight.js";
import { trimmedText } from "./order-values.js";

/** The report kinds of the dialog; anything else (overrides, customs) is "other". */
export type PackIssueKind = "wrong-item" | "over-qty" | "short" | "other";

const KINDS: Record<PackIssueKind, { category: string; title: string }> = {
  "wrong-item": { category: "FALSCHES_PRODUKT", title: "Falsches Produkt am Packtisch" },
  "over-qty": { category: "SONSTIGES", title: "Überzählige Menge am Packtisch" },
  short: { category: "FEHLT", title: "Position fehlt am Packtisch" },
  other: { category: "SONSTIGES", title: "Problem am Packtisch" },
};

/** The choices of the report dialog ("Art"), in order. */
export const PACK_ISSUE_KINDS: readonly { kind: PackIssueKind; label: string }[] = Object.freeze([
  { kind: "wrong-item", label: "🔀 Falsches Produkt" },
  { kind: "over-qty", label: "➕ Überzählige Menge" },
  { kind: "short", label: "❓ Position fehlt" },
]);

export interface PackIssueInput {
  order: Pick<OrderRecord, "id" | "order_number">;
  kind: string;
  severity?: IssueSeverity;
  code?: string;
  note?: string;
}

function kindOf(kind: string): PackIssueKind {
  return kind in KINDS ? (kind as PackIssueKind) : "other";
}

/** The body of POST /api/tenant/issues, or null without an order id. */
export function buildPackExceptionIssue({ order, kind, severity = DEFAULT_SEVERITY, code, note }: PackIssueInput): NewIssue | null {
  const orderId = trimmedText(order.id);
  if (!orderId) return null;
  const nr = orderNumberText(order);
  const { category, title } = KINDS[kindOf(kind)];
  const parts = [`Packtisch-Abweichung bei Auftrag ${nr} (${orderId}).`];
  if (code?.trim()) parts.push(`Gescannt/Betroffen: ${code.trim()}.`);
  if (note?.trim()) parts.push(note.trim());
  return { orderId, category, severity, title: `${title} — Auftrag ${nr}`.slice(0, TITLE_MAX_LENGTH), description: parts.join(" ") };
}

export const reportDialogTitle = (nr: string): string => `⚠ Problem melden — Auftrag ${nr}`;
export const reportDialogHint = (nr: string): string => `Wird als Issue (reason-codiert) zum Auftrag ${nr} angelegt.`;
export const reportButtonTooltip = (code: string): string => `Abweichung „${code}“ als Problem melden`;

/** The result toast after the issue was created. */
export function reportResultToast({ attached, missing }: { attached: number; missing: number }): string {
  if (missing > 0) return `Problem gemeldet — ${missing} Foto(s) nicht angehängt; bitte im Fall unter „Probleme“ nachreichen.`;
  return attached > 0 ? `Problem gemeldet mit ${attached} Foto(s)` : "Problem gemeldet";
}
