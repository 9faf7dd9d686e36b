// The journal's two server calls, behind one small port so the dialogs can be mounted in tests.
import { api } from "../api/api.js";
import { JOURNAL_LIMIT } from "./journal-logic.js";

export interface JournalServer {
  /** The raw journal entries, newest first. */
  load(warehouseId: string): Promise<unknown[]>;
  reverse(documentId: string, reason: string): Promise<unknown>;
}

export const API_JOURNAL: JournalServer = {
  async load(warehouseId) {
    const query: Record<string, string> = { limit: JOURNAL_LIMIT };
    if (warehouseId) query.warehouseId = warehouseId;
    const answer = await api.inventoryJournal(query);
    const entries = (answer as { data?: { entries?: unknown } })?.data?.entries;
    return Array.isArray(entries) ? entries : [];
  },
  reverse: (documentId, reason) => api.reverseInventoryDocument(documentId, reason),
};
