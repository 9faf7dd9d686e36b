// When a view learns that the session's tenant is no longer the one it was mounted for (its
// pre-booking check failed), or another instance on this device switched tenant: tear down,
// adopt what the server proves and reload. Several failing views trigger one reset.
import { parseAuthoritativeTenant, TENANT_CONTEXT_DRIFT, type AuthoritativeTenant } from "./proofs.js";
import { isUnauthorized, type SessionRuntime } from "./runtime.js";
import { finishLocalLogout, reloadAuthoritativeTenant } from "./session-reset.js";
import { isRecord } from "../records.js";
import { parseTenantSwitchSignal, TENANT_SWITCH_SIGNAL_KEY } from "./tenant-switch-signal.js";

export const BOUNDARY_RELOAD_MESSAGE = "Mandantenkontext hat sich geändert; App wird sicher neu initialisiert …";
export const FOREIGN_SWITCH_RELOAD_MESSAGE = "Mandantenwechsel in einer anderen Ansicht bestätigt; App wird neu initialisiert …";

/** Ends the session locally after a rejected token; the application goes on, so handling may run again. */
async function endLocally(rt: SessionRuntime): Promise<void> {
  await finishLocalLogout(rt, { deleteTokens: true });
  rt.boundaryHandling = false;
}

function authoritativeFromDrift(error: unknown): AuthoritativeTenant | null {
  if (!isRecord(error)) return null;
  const { code, authoritativeTenant } = error;
  return code === TENANT_CONTEXT_DRIFT && isRecord(authoritativeTenant) ? (authoritativeTenant as unknown as AuthoritativeTenant) : null;
}

function tryParseAuthoritative(response: unknown): AuthoritativeTenant | null {
  try {
    return parseAuthoritativeTenant(response);
  } catch {
    return null;
  }
}

/** Called by a view whose check before a tenant-bound booking failed (`error`, with the `meTenant` answer it had). */
export async function handleTenantBoundaryFailure(rt: SessionRuntime, error: unknown, response?: unknown): Promise<void> {
  if (rt.boundaryHandling) return;
  rt.boundaryHandling = true;
  rt.shell.quiesceCurrentView("Sitzungskontext wird autoritativ neu initialisiert …");
  if (isUnauthorized(error)) return endLocally(rt);
  const authoritative = authoritativeFromDrift(error) ?? tryParseAuthoritative(response);
  if (authoritative) reloadAuthoritativeTenant(rt, authoritative.data, BOUNDARY_RELOAD_MESSAGE);
  else rt.reload();
}

/** A DeviceStore change made by another instance; reacts only to a valid tenant-switch signal of another instance. */
export async function handleTenantSwitchSignal(rt: SessionRuntime, key: string, newValue: string | null): Promise<void> {
  if (key !== TENANT_SWITCH_SIGNAL_KEY) return;
  const signal = parseTenantSwitchSignal(newValue);
  if (!signal || signal.sourceId === rt.instanceId || rt.boundaryHandling) return;
  rt.boundaryHandling = true;
  rt.shell.quiesceCurrentView("Mandantenwechsel in einer anderen Ansicht erkannt …");
  try {
    const authoritative = parseAuthoritativeTenant(await rt.api.meTenant());
    reloadAuthoritativeTenant(rt, authoritative.data, FOREIGN_SWITCH_RELOAD_MESSAGE);
  } catch (error) {
    if (isUnauthorized(error)) return endLocally(rt);
    rt.reload();
  }
}
