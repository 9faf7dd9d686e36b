// The last label this station created: only a reference (order, tracking, time); the label
// itself lives in the label store.
import { isPlainObject } from "../../logic/order-record.js";
import { trimmedText } from "../../logic/order-values.js";

export interface LastLabelEntry {
  orderId: string;
  number: string;
  trackingNumber: string | null;
  at: number;
}

/** The stored entry, or null when it is missing or unusable. */
export function readLastLabel(value: unknown): LastLabelEntry | null {
  if (!isPlainObject(value)) return null;
  const orderId = trimmedText(value.orderId);
  if (!orderId) return null;
  const at = typeof value.at === "number" && Number.isFinite(value.at) ? value.at : 0;
  return { orderId, number: trimmedText(value.number) || orderId.slice(0, 8), trackingNumber: trimmedText(value.trackingNumber) || null, at };
}

/** "Auftrag {nr} · {tracking} · {date}", the tracking only when there is one. */
export function lastLabelLine(entry: LastLabelEntry, formatDate: (ms: number) => string): string {
  return ["Auftrag " + entry.number, entry.trackingNumber, entry.at > 0 ? formatDate(entry.at) : null].filter(Boolean).join(" · ");
}
