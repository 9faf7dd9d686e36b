// Holds and skip counts as the queue shows them, and the rule of the hold dialog.
import { isRecord } from "../../../core/records.js";
import type { OrderHold } from "./queue-fact.js";

/** The hold reason for an address the carrier refuses (preset by the address check). */
export const ADDRESS_HOLD_REASON = "ADRESSE_PRUEFEN";

export interface HoldReason {
  code: string;
  label: string;
}

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : typeof value === "number" && Number.isFinite(value) ? String(value) : "";
}

/** Order id → active hold; an entry marked `active` false is no hold. */
export function holdsByOrderId(holds: unknown): Map<string, OrderHold> {
  const map = new Map<string, OrderHold>();
  for (const entry of Array.isArray(holds) ? holds : []) {
    if (!isRecord(entry) || entry.active === false || text(entry.orderId) === "") continue;
    map.set(text(entry.orderId), {
      id: text(entry.id),
      orderId: text(entry.orderId),
      reasonCode: text(entry.reasonCode),
      note: text(entry.note),
      heldByUserId: text(entry.heldByUserId),
      heldAt: text(entry.heldAt),
    });
  }
  return map;
}

/** The reason list of the holds answer, without entries lacking a code. */
export function readHoldReasons(reasons: unknown): HoldReason[] {
  return (Array.isArray(reasons) ? reasons : [])
    .filter(isRecord)
    .flatMap((entry) => (text(entry.code) ? [{ code: text(entry.code), label: text(entry.label) }] : []));
}

/** Order id → skips in the last 30 days; only counts above 0. */
export function skipCountsByOrderId(skips: unknown): Map<string, number> {
  const map = new Map<string, number>();
  for (const entry of Array.isArray(skips) ? skips : []) {
    if (!isRecord(entry)) continue;
    const count = Number(entry.skipCount);
    if (text(entry.orderId) !== "" && Number.isFinite(count) && count > 0) map.set(text(entry.orderId), count);
  }
  return map;
}

/** The server's label of the reason, else the code, else "Gesperrt". */
export function holdReasonLabel(code: string | null | undefined, reasons: readonly HoldReason[]): string {
  const reason = (code ?? "").trim();
  return reasons.find((entry) => entry.code === reason)?.label || reason || "Gesperrt";
}

/** What keeps the hold dialog from sending, or null. */
export function holdProblem(reasonCode: string | null | undefined, note: string | null | undefined): string | null {
  const reason = (reasonCode ?? "").trim();
  if (reason === "") return "Bitte einen Sperrgrund wählen.";
  if (reason === "SONSTIGES" && (note ?? "").trim() === "") return "Bei „Sonstiges“ ist eine Notiz nötig.";
  return null;
}
