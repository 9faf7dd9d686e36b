// From a valid token to the shell: the server names the user and the tenant, the user picks one
// where the server has none, and the station warehouse is resolved before any view is shown.
import { errorText } from "../error-text.js";
import { clearSavedWarehouseId, getSavedWarehouseId, setSavedWarehouseId } from "../warehouses/saved-warehouse.js";
import { setGlobalWarehouse } from "../warehouses/station-warehouse.js";
import { warehouseIdOf, type Warehouse } from "../warehouses/warehouse-record.js";
import { parseAuthoritativeTenant, parseSessionContext, parseTenantSwitchResponse, readMeTenant } from "./proofs.js";
import { isUnauthorized, type SessionRuntime } from "./runtime.js";
import type { ShellSession } from "../shell/view-contract.js";
import { finishLocalLogout, signalTenantSwitch } from "./session-reset.js";
import { clearSessionState } from "./session-state.js";
import { tenantIdOf, type SessionUser, type Tenant } from "./tenant.js";
import { isHandled, markHandled } from "./transition-coordinator.js";

export const TOKEN_REJECTED_MESSAGE = "Token abgelehnt. Bitte erneut anmelden.";
export const NO_TENANT_MESSAGE = "Kein aktiver Mandant für diesen Nutzer.";
export const TENANT_ID_MISSING_MESSAGE = "Die ausgewählte Tenant-ID ist nicht belegt.";
export const REQUESTED_TENANT_UNPROVEN_MESSAGE = "Der angeforderte Mandant ist nach dem Wechsel nicht autoritativ belegt. Bitte erneut auswählen.";
export const WAREHOUSE_WITHOUT_TENANT_MESSAGE = "Lagerauflösung ohne gebundenen Mandanten ist nicht zulässig.";
export const TENANT_CHANGED_WHILE_RESOLVING_MESSAGE = "Mandantenkontext änderte sich während der Lagerauflösung.";

/** Establishes tenant and warehouse after a sign-in, or for a stored token at start. */
export async function afterAuth(rt: SessionRuntime): Promise<void> {
  rt.card.hideError();
  let answer: unknown;
  try {
    answer = await rt.api.meTenant();
  } catch (error) {
    if (!isUnauthorized(error)) throw error;
    await rt.store.clearSession();
    clearSessionState(rt.session);
    rt.card.showStage("login");
    rt.card.showError(TOKEN_REJECTED_MESSAGE);
    return;
  }
  const { user, currentTenant, availableTenants } = readMeTenant(answer);
  rt.session.user = user;
  if (currentTenant) {
    rt.session.tenant = currentTenant;
    await resolveWarehouseThenEnter(rt);
  } else if (availableTenants.length === 1) {
    await pickTenant(rt, availableTenants[0]);
  } else if (availableTenants.length === 0) {
    rt.card.showError(NO_TENANT_MESSAGE);
  } else {
    showTenantChoice(rt, availableTenants);
  }
}

function showTenantChoice(rt: SessionRuntime, tenants: readonly Tenant[]): void {
  rt.card.showTenants(tenants, (tenant) => void pickTenant(rt, tenant));
}

/**
 * Switches the session to the first tenant, from the tenant stage or automatically. A failed
 * switch is reconciled with the server; if the server is on the requested tenant after all, the
 * user enters it without an error.
 */
export async function pickTenant(rt: SessionRuntime, tenant: Tenant): Promise<void> {
  const tenantId = tenantIdOf(tenant);
  if (!tenantId) {
    rt.card.showError(TENANT_ID_MISSING_MESSAGE);
    return;
  }
  const outcome: { enter?: Tenant; user?: SessionUser } = {};
  try {
    const result = await rt.transitions.run({
      kind: "tenant-change",
      requestLeave: () => true,
      quiesce: () => rt.card.setTenantListBusy(true),
      work: async () => parseTenantSwitchResponse(await rt.api.switchTenant(tenantId), tenantId),
      onSuccess: (proven) => {
        outcome.enter = proven.tenant;
      },
      onFailure: async (error) => {
        const resolved = await reconcileInitialTenantTransition(rt, error, tenantId);
        if (resolved) Object.assign(outcome, { enter: resolved.tenant, user: resolved.user });
      },
    });
    if (!result.started) return; // another pick is running
  } catch (error) {
    if (!isHandled(error)) rt.card.showError(errorText(error));
  }
  // Entered after the transition has ended (the shell opens no view while one runs), with the
  // list still busy, so that no second pick can start meanwhile.
  try {
    if (outcome.user) rt.session.user = outcome.user;
    if (outcome.enter) await completeInitialTenantEnter(rt, outcome.enter);
  } catch (error) {
    rt.card.showError(errorText(error));
  } finally {
    if (!rt.transitions.activeKind()) rt.card.setTenantListBusy(false);
  }
}

/**
 * After a failed first switch: asks the server where the session stands. Returns the requested
 * tenant when the server proves it is current; otherwise offers the tenant choice again (or ends
 * the session on 401). The switch's failure is marked handled in every case.
 */
export async function reconcileInitialTenantTransition(
  rt: SessionRuntime,
  error: unknown,
  requestedTenantId: string,
): Promise<{ tenant: Tenant; user: SessionUser } | null> {
  try {
    const answer = await rt.api.meTenant();
    const context = parseSessionContext(answer);
    if (context.currentTenant) {
      const authoritative = tryParseAuthoritative(answer);
      if (authoritative?.tenantId === requestedTenantId) return { tenant: authoritative.tenant, user: authoritative.user };
    }
    clearTenantAndWarehouse(rt);
    showTenantChoice(rt, context.availableTenants);
    rt.card.showError(REQUESTED_TENANT_UNPROVEN_MESSAGE);
    return null;
  } catch (failure) {
    if (isUnauthorized(failure)) {
      await finishLocalLogout(rt, { deleteTokens: true });
      return null;
    }
    clearTenantAndWarehouse(rt);
    rt.card.setTenantListBusy(false);
    rt.card.showStage("tenant");
    rt.card.showError(`Mandantenkontext nicht autoritativ auflösbar: ${errorText(failure)}`);
    return null;
  } finally {
    markHandled(error);
  }
}

function tryParseAuthoritative(answer: unknown) {
  try {
    return parseAuthoritativeTenant(answer);
  } catch {
    return null;
  }
}

function clearTenantAndWarehouse(rt: SessionRuntime): void {
  rt.session.tenant = null;
  rt.session.warehouse = null;
}

/** Adopts the tenant as a fresh start: no warehouse, no cached list, other instances told. */
export async function completeInitialTenantEnter(rt: SessionRuntime, tenant: Tenant): Promise<void> {
  rt.session.tenant = tenant;
  rt.session.warehouse = null;
  rt.warehouses.reset();
  const tenantId = tenantIdOf(tenant);
  if (tenantId) signalTenantSwitch(rt, tenantId);
  await resolveWarehouseThenEnter(rt);
}

/**
 * Chooses the station warehouse for the session's tenant and enters the shell: the only
 * warehouse, else the one saved on this device, else the user's choice. A station whose list
 * cannot be loaded enters without one; the views that need one say so.
 */
export async function resolveWarehouseThenEnter(rt: SessionRuntime): Promise<void> {
  const tenantId = tenantIdOf(rt.session.tenant);
  if (!tenantId) throw new Error(WAREHOUSE_WITHOUT_TENANT_MESSAGE);
  let warehouses: Warehouse[];
  try {
    warehouses = await rt.warehouses.load(tenantId);
  } catch {
    return enterShell(rt);
  }
  if (tenantIdOf(rt.session.tenant) !== tenantId) throw new Error(TENANT_CHANGED_WHILE_RESOLVING_MESSAGE);
  if (warehouses.length === 0) return enterShell(rt);

  const savedId = getSavedWarehouseId(rt.deviceStore);
  const saved = savedId ? warehouses.find((warehouse) => warehouseIdOf(warehouse) === savedId) : undefined;
  if (savedId && !saved) clearSavedWarehouseId(rt.deviceStore);
  if (warehouses.length === 1) return chooseAndEnter(rt, warehouses[0]);
  if (saved) return chooseAndEnter(rt, saved);

  let chosen = false;
  rt.card.showWarehouses(warehouses, (warehouse) => {
    if (chosen || tenantIdOf(rt.session.tenant) !== tenantId) return;
    chosen = true;
    rt.card.setWarehouseListBusy(true);
    chooseAndEnter(rt, warehouse).catch((error: unknown) => rt.card.showError(errorText(error)));
  });
}

function chooseAndEnter(rt: SessionRuntime, warehouse: Warehouse): Promise<void> {
  setGlobalWarehouse(rt.session, warehouse, (id) => setSavedWarehouseId(id, rt.deviceStore));
  return enterShell(rt);
}

async function enterShell(rt: SessionRuntime): Promise<void> {
  const { session } = rt;
  if (!session.tenant) throw new Error(WAREHOUSE_WITHOUT_TENANT_MESSAGE);
  session.user ??= {};
  rt.card.hideError();
  rt.card.hide();
  await rt.shell.enterApp(session as ShellSession);
}
