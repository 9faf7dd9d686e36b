// The two ways a session state that cannot continue is ended: locally back to the login card, or
// by adopting what the server proved and reloading the application.
import type { SessionRuntime } from "./runtime.js";
import { clearSessionState } from "./session-state.js";
import { isRecord } from "../records.js";
import { writeTenantSwitchSignal } from "./tenant-switch-signal.js";
import { toastAcrossReload } from "./reload-notice.js";

export const RELOAD_TOAST_MS = 1500;

/** Back to the login card; the tokens are deleted when asked (not after a successful sign-out, which did it). */
export async function finishLocalLogout(rt: SessionRuntime, { deleteTokens }: { deleteTokens: boolean }): Promise<void> {
  if (deleteTokens) await rt.store.clearSession();
  rt.tenantReset.resetTenantState();
  clearSessionState(rt.session);
  rt.shell.restoreShellInteraction();
  rt.shell.hideShell();
  rt.card.clearPassword();
  rt.card.showStage("login");
  rt.card.show();
}

/** Adopts the user and tenant of a `meTenant` answer's `data`, drops everything tenant-bound and reloads. */
export function reloadAuthoritativeTenant(rt: SessionRuntime, data: Record<string, unknown>, message: string): void {
  rt.session.user = isRecord(data.user) ? data.user : null;
  rt.session.tenant = isRecord(data.currentTenant) ? data.currentTenant : null;
  rt.session.warehouse = null;
  rt.tenantReset.resetTenantState();
  toastAcrossReload(message, { type: "ok", timeout: RELOAD_TOAST_MS });
  rt.reload();
}

/** Tells other instances on this device that this one now works in `tenantId`. */
export function signalTenantSwitch(rt: SessionRuntime, tenantId: string): void {
  writeTenantSwitchSignal(rt.deviceStore, tenantId, rt.instanceId, rt.now());
}
