// The session the application works in: who is signed in, in which tenant, at which warehouse.
// One instance; the session handling fills it only from answers the server proved.
import type { Warehouse } from "../warehouses/warehouse-record.js";
import type { SessionUser, Tenant } from "./tenant.js";

export interface SessionState {
  user: SessionUser | null;
  tenant: Tenant | null;
  warehouse: Warehouse | null;
}

export function createSessionState(): SessionState {
  return { user: null, tenant: null, warehouse: null };
}

export function clearSessionState(state: SessionState): void {
  state.user = null;
  state.tenant = null;
  state.warehouse = null;
}

/** The application's session. */
export const session: SessionState = createSessionState();
