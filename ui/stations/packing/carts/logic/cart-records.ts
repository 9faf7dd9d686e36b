// The pack cart records the station reads from the server: cart rows, their numbers and status
// words, the wave task a cart is bound to, and the one status error that means "already free".
import { isRecord } from "../../../../core/records.js";

export const PW_STATUS_DE: Readonly<Record<string, string>> = {
  free: "frei",
  assigned: "belegt",
  in_transit: "unterwegs",
  at_station: "an Station",
};

export interface CartRow {
  id: string;
  warehouse_id: string | null;
  barcode: string | null;
  label: string | null;
  operational_status: string | null;
  type_name: string | null;
}

export interface PickTaskRecord {
  id: string;
  status: string;
  taskType: string;
  waveId: string | null;
  metadata: Record<string, unknown>;
  completedAt: string | null;
  createdAt: string | null;
  lines: unknown[];
  /** The single order of a task made for one order; wave tasks list theirs in `metadata`. */
  sourceOrderId?: string | null;
}

/** A non-blank text field as text (numbers, as some servers send labels, become text); else null. */
function textField(record: Record<string, unknown>, ...fields: string[]): string | null {
  for (const field of fields) {
    const value = record[field];
    if (typeof value === "number" && Number.isFinite(value)) return String(value);
    if (typeof value === "string" && value.trim() !== "") return value.trim();
  }
  return null;
}

/** `data` of the server's envelope, or the answer itself when it comes bare. */
function payloadOf(answer: unknown): unknown {
  return isRecord(answer) && "data" in answer ? answer.data : answer;
}

function cartRowOf(value: unknown): CartRow | null {
  if (!isRecord(value)) return null;
  const id = textField(value, "id");
  if (id === null) return null;
  return {
    id,
    warehouse_id: textField(value, "warehouse_id", "warehouseId"),
    barcode: textField(value, "barcode"),
    label: textField(value, "label"),
    operational_status: textField(value, "operational_status", "operationalStatus"),
    type_name: textField(value, "type_name", "typeName"),
  };
}

/** The carts of a list answer; rows without an id are dropped, since nothing can be done with them. */
export function cartRowsOf(answer: unknown): CartRow[] {
  const payload = payloadOf(answer);
  const list = Array.isArray(payload) ? payload : isRecord(payload) ? payload.carts : undefined;
  if (!Array.isArray(list)) return [];
  return list.map(cartRowOf).filter((row): row is CartRow => row !== null);
}

/** What staff call a cart: "Nr. {label}", else its barcode, else the start of its id (never the raw id). */
export function cartNumber(cart: Pick<CartRow, "id" | "label" | "barcode">): string {
  const label = cart.label?.trim();
  if (label) return `Nr. ${label}`;
  const barcode = cart.barcode?.trim();
  if (barcode) return barcode;
  return cart.id.slice(0, 8);
}

const FREE_TO_FREE = /free\s*→\s*free/;

/** The server refuses a no-op change with 409 "Ungültiger Statuswechsel free → free": the cart is free already. */
export function isAlreadyFreeError(error: unknown): boolean {
  if (typeof error !== "object" || error === null) return false;
  const { status, message } = error as { status?: unknown; message?: unknown };
  return status === 409 && typeof message === "string" && FREE_TO_FREE.test(message);
}

/** The orders a pick task serves: its wave's order list, then its single source order; no duplicates. */
export function taskOrderIds(task: unknown): string[] {
  if (!isRecord(task)) return [];
  const listed = isRecord(task.metadata) && Array.isArray(task.metadata.source_order_ids) ? task.metadata.source_order_ids : [];
  const ids: string[] = [];
  for (const value of [...listed, task.sourceOrderId, task.source_order_id]) {
    if (typeof value === "string" && value.trim() !== "" && !ids.includes(value.trim())) ids.push(value.trim());
  }
  return ids;
}

/** The task of a task read (`data`), with the server's two spellings folded into one; null without an id. */
export function pickTaskOf(answer: unknown): PickTaskRecord | null {
  const task = payloadOf(answer);
  if (!isRecord(task)) return null;
  const id = textField(task, "id");
  if (id === null) return null;
  return {
    id,
    status: textField(task, "status") ?? "",
    taskType: textField(task, "taskType", "task_type") ?? "",
    waveId: textField(task, "waveId", "wave_id"),
    metadata: isRecord(task.metadata) ? task.metadata : {},
    completedAt: textField(task, "completedAt", "completed_at"),
    createdAt: textField(task, "createdAt", "created_at"),
    lines: Array.isArray(task.lines) ? task.lines : [],
    sourceOrderId: textField(task, "sourceOrderId", "source_order_id"),
  };
}
