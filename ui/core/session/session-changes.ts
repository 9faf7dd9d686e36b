// Changing the session while views are open: switching tenant and logging out. Both run through
// the coordinator (leave guard, teardown, then the server), and a failure is reconciled with what
// the server says, so the station never continues in a tenant it cannot prove.
import { errorToast, toast } from "../kit/index.js";
import { ERROR_TOAST_TIMEOUT_MS } from "../kit/toast.js";
import { toastAcrossReload } from "./reload-notice.js";
import { parseAuthoritativeTenant, parseTenantSwitchResponse, type AuthoritativeTenant } from "./proofs.js";
import { isUnauthorized, type SessionRuntime } from "./runtime.js";
import { finishLocalLogout, RELOAD_TOAST_MS, reloadAuthoritativeTenant, signalTenantSwitch } from "./session-reset.js";
import { tenantIdOf, tenantName, type Tenant } from "./tenant.js";
import { isHandled, markHandled, type TransitionKind, type TransitionResult } from "./transition-coordinator.js";

export const TENANT_CHANGE_FAILED_TITLE = "Mandantenwechsel fehlgeschlagen";
export const LOGOUT_FAILED_TITLE = "Abmeldung fehlgeschlagen";
export const SESSION_TENANT_UNPROVEN_MESSAGE = "meTenant lieferte keinen autoritativen Session-/Tenant-Kontext.";
export const SESSION_CHANGED_MESSAGE = "Sitzungskontext hat sich serverseitig geändert; App wird sicher neu initialisiert …";
export const LOGOUT_LOCAL_ONLY_MESSAGE =
  "An dieser Station ist die Sitzung beendet. Der Server hat die Abmeldung nicht bestätigt – die Sitzung kann dort noch bestehen.";
export const LOGOUT_NOTICE_TIMEOUT_MS = 10_000;

export interface FailedTransition {
  /** Title of the error toasts. */
  title: string;
  kind: TransitionKind;
  /** The tenant the session was in before the transition. */
  previousTenantId: string | null;
  /** The route to return to when nothing changed. */
  previousRoute: string;
  /** For a tenant change: the tenant asked for. */
  requestedTenantId?: string;
}

/** `recovered`: the sign-out failed and the reconciliation dealt with it. */
export type LogoutResult = TransitionResult<unknown> | { started: true; completed: false; recovered: boolean };

/** Switches the session to another tenant from inside the shell; success reloads the application. */
export async function switchTenantInApp(rt: SessionRuntime, tenant: Tenant): Promise<void> {
  const tenantId = tenantIdOf(tenant);
  if (!tenantId) return;
  const failed: FailedTransition = {
    title: TENANT_CHANGE_FAILED_TITLE,
    kind: "tenant-change",
    previousTenantId: tenantIdOf(rt.session.tenant),
    previousRoute: rt.shell.route,
    requestedTenantId: tenantId,
  };
  try {
    await rt.transitions.run({
      kind: "tenant-change",
      requestLeave: () => rt.shell.requestViewLeave("tenant-change", null),
      quiesce: () => rt.shell.quiesceCurrentView("Mandantenwechsel läuft …"),
      work: async () => parseTenantSwitchResponse(await rt.api.switchTenant(tenantId), tenantId),
      onSuccess: (proven) => {
        rt.session.tenant = proven.tenant;
        signalTenantSwitch(rt, proven.tenantId);
        rt.tenantReset.resetTenantState();
        toastAcrossReload(`Wechsle zu ${tenantName(proven.tenant)} …`, { type: "ok", timeout: RELOAD_TOAST_MS });
        // The same token stays valid: the reloaded application resumes the session in the new tenant.
        rt.reload();
      },
      onFailure: (error) => reconcileFailedSessionTransition(rt, error, failed),
    });
  } catch (error) {
    if (!isHandled(error)) errorToast(error, TENANT_CHANGE_FAILED_TITLE);
  }
}

/**
 * Logs out: the server revokes the session first, then it ends locally. When the server cannot
 * confirm it, the session still ends at this station (tokens deleted): a shared station must
 * never stay signed in for the next person, who is told that the server may still hold it.
 */
export async function doLogout(rt: SessionRuntime): Promise<LogoutResult> {
  try {
    return await rt.transitions.run({
      kind: "logout",
      requestLeave: () => rt.shell.requestViewLeave("logout", null),
      quiesce: () => rt.shell.quiesceCurrentView("Abmeldung läuft …"),
      work: () => rt.api.signOut(),
      onSuccess: () => finishLocalLogout(rt, { deleteTokens: false }),
      onFailure: (error) => endSessionLocally(rt, error),
    });
  } catch (error) {
    const recovered = isHandled(error);
    if (!recovered) errorToast(error, LOGOUT_FAILED_TITLE);
    return { started: true, completed: false, recovered };
  }
}

/** A rejected token means the server has already ended the session: nothing to warn about. */
async function endSessionLocally(rt: SessionRuntime, error: unknown): Promise<void> {
  try {
    await finishLocalLogout(rt, { deleteTokens: true });
    if (!isUnauthorized(error)) {
      console.warn("session: sign-out not confirmed by the server:", error);
      toast(LOGOUT_LOCAL_ONLY_MESSAGE, { type: "error", title: LOGOUT_FAILED_TITLE, timeout: LOGOUT_NOTICE_TIMEOUT_MS });
    }
  } finally {
    markHandled(error);
  }
}

/**
 * After a failed tenant change or logout (the view is already torn down): asks the server where
 * the session stands. Unchanged → back into the previous view with the error; changed → adopt
 * and reload; unknowable → reload; token rejected → local logout. The failure is handled in every case.
 */
export async function reconcileFailedSessionTransition(rt: SessionRuntime, error: unknown, failed: FailedTransition): Promise<void> {
  try {
    const authoritative = await askServer(rt, failed.title);
    if (!authoritative) return;
    if (authoritative.tenantId === failed.previousTenantId) {
      rt.session.user = authoritative.user;
      rt.session.tenant = authoritative.tenant;
      rt.shell.restoreShellInteraction();
      rt.events.start();
      await rt.shell.navigate(failed.previousRoute, { skipLeaveGuard: true, allowSessionTransition: true });
      errorToast(error, failed.title);
      return;
    }
    const confirmed = failed.kind === "tenant-change" && authoritative.tenantId === failed.requestedTenantId;
    if (confirmed) signalTenantSwitch(rt, authoritative.tenantId);
    const message = confirmed ? `Mandantenwechsel zu ${tenantName(authoritative.tenant)} serverseitig bestätigt …` : SESSION_CHANGED_MESSAGE;
    reloadAuthoritativeTenant(rt, authoritative.data, message);
  } catch (unexpected) {
    // Whatever went wrong here, the session state is unproven: start over.
    console.error("session: reconciliation failed:", unexpected);
    rt.reload();
  } finally {
    markHandled(error);
  }
}

/** The server's proven session, or null when it has already been dealt with (logout or reload). */
async function askServer(rt: SessionRuntime, title: string): Promise<AuthoritativeTenant | null> {
  let answer: unknown;
  try {
    answer = await rt.api.meTenant();
  } catch (failure) {
    if (isUnauthorized(failure)) {
      await finishLocalLogout(rt, { deleteTokens: true });
    } else {
      toastAcrossReload(`${title}: Sitzungszustand nicht auflösbar`, { type: "error", timeout: ERROR_TOAST_TIMEOUT_MS });
      rt.reload();
    }
    return null;
  }
  try {
    return parseAuthoritativeTenant(answer);
  } catch {
    toastAcrossReload(SESSION_TENANT_UNPROVEN_MESSAGE, { type: "error", title, timeout: ERROR_TOAST_TIMEOUT_MS });
    rt.reload();
    return null;
  }
}
