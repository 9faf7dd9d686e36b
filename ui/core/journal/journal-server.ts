// The journal's two server calls, behind one small port so the dialogs can be mounted in tests.
import { api } from "../api/api.js";
import { unreadableAnswerError } from "../api/error.js";
import { JOURNAL_LIMIT } from "./journal-logic.js";

export interface JournalServer {
  /** The raw journal entries, newest first; an answer without an entry list is an error, never an empty journal. */
  load(warehouseId: string, signal?: AbortSignal): Promise<unknown[]>;
  /** `idempotencyKey` names the one intended reversal; a repeat with it is answered, not booked again. */
  reverse(documentId: string, reason: string, idempotencyKey: string, signal?: AbortSignal): Promise<unknown>;
}

export const API_JOURNAL: JournalServer = {
  async load(warehouseId, signal) {
    const query: Record<string, string> = { limit: JOURNAL_LIMIT };
    if (warehouseId) query.warehouseId = warehouseId;
    const answer = await api.inventoryJournal(query, { signal });
    const entries = (answer as { data?: { entries?: unknown } })?.data?.entries;
    if (!Array.isArray(entries)) throw unreadableAnswerError(200);
    return entries;
  },
  reverse: (documentId, reason, idempotencyKey, signal) => api.reverseInventoryDocument(documentId, reason, { idempotencyKey, signal }),
};
