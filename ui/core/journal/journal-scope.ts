// Who opens the journal, for which warehouse, with which right: read from the session.
import type { SessionState } from "../session/session-state.js";
import { warehouseIdOf } from "../warehouses/warehouse-record.js";
import type { JournalScope } from "./journal-dialog.js";

const idText = (value: unknown): string => (typeof value === "string" || typeof value === "number" ? String(value) : "");

export function journalScope({ user, tenant, warehouse }: SessionState): JournalScope {
  return { warehouseId: warehouseIdOf(warehouse), userId: idText(user?.id), role: idText(tenant?.role) };
}
