// Wires the session handling into one object for the application's start-up: the login card, the
// start, and the operations the shell hands to its buttons and to every view.
import { api as defaultApi } from "../api/api.js";
import { deviceStore as defaultDeviceStore, type DeviceStore } from "../storage/device-store.js";
import { store as defaultStore, type SessionStore } from "../storage/session-store.js";
import { getSavedWarehouseId, setSavedWarehouseId } from "../warehouses/saved-warehouse.js";
import { warehouseCache, type WarehouseCache } from "../warehouses/warehouse-cache.js";
import type { RouteParams } from "../shell/route-info.js";
import { openWarehouseSwitcher, switchWarehouseAndOpen, type WarehouseSwitchDeps } from "../warehouses/warehouse-switcher.js";
import { createLoginCard } from "./login-card.js";
import type { SessionApi, SessionRuntime } from "./runtime.js";
import { doLogout, type LogoutResult } from "./session-changes.js";
import { session as defaultSession, type SessionState } from "./session-state.js";
import type { EventStreamPort, ShellPort } from "./shell-port.js";
import { cancelTwoFactor, submitSignIn, submitTwoFactor } from "./sign-in.js";
import { startStation, type StartupHooks } from "./startup.js";
import { handleTenantBoundaryFailure } from "./tenant-boundary.js";
import { tenantReset as defaultTenantReset, type TenantReset } from "./tenant-reset.js";
import { createInstanceId } from "./tenant-switch-signal.js";
import { openTenantSwitcher } from "./tenant-switcher.js";
import { sessionTransitions, type ViewTransitionCoordinator } from "./transition-coordinator.js";

export interface SessionSetup {
  shell: ShellPort;
  events: EventStreamPort;
  /** Where the login card is placed. */
  container: HTMLElement;
  /** "v{version}" or "Browser-Modus", for the card's footer. */
  versionText: string;
  reload?: () => void;
  api?: SessionApi;
  store?: SessionStore;
  deviceStore?: DeviceStore;
  session?: SessionState;
  transitions?: ViewTransitionCoordinator;
  warehouses?: WarehouseCache;
  tenantReset?: TenantReset;
  instanceId?: string;
  now?: () => Date;
}

export interface SessionController {
  readonly runtime: SessionRuntime;
  start(hooks: StartupHooks): Promise<void>;
  logout(): Promise<LogoutResult>;
  openTenantSwitcher(): Promise<void>;
  openWarehouseSwitcher(): Promise<void>;
  /** For the view context: move the station to another warehouse and open a route there. */
  switchWarehouseAndOpen(warehouseId: string, route: string, params?: RouteParams): Promise<boolean>;
  /** For the view context: a view's tenant check before a booking failed. */
  handleTenantBoundaryFailure(error: unknown, response?: unknown): Promise<void>;
}

export function createSessionController(setup: SessionSetup): SessionController {
  const rt: SessionRuntime = {
    api: setup.api ?? defaultApi,
    store: setup.store ?? defaultStore,
    deviceStore: setup.deviceStore ?? defaultDeviceStore,
    session: setup.session ?? defaultSession,
    transitions: setup.transitions ?? sessionTransitions,
    warehouses: setup.warehouses ?? warehouseCache,
    tenantReset: setup.tenantReset ?? defaultTenantReset,
    shell: setup.shell,
    events: setup.events,
    card: createLoginCard(
      {
        onSignIn: (fields) => submitSignIn(rt, fields),
        onVerify: (code) => submitTwoFactor(rt, code),
        onCancelTwoFactor: () => cancelTwoFactor(rt),
      },
      { versionText: setup.versionText },
    ),
    reload: setup.reload ?? (() => location.reload()),
    instanceId: setup.instanceId ?? createInstanceId(),
    now: setup.now ?? (() => new Date()),
    boundaryHandling: false,
  };
  rt.card.hide();
  setup.container.appendChild(rt.card.element);

  const warehouseDeps: WarehouseSwitchDeps = {
    session: rt.session,
    shell: rt.shell,
    transitionActive: () => rt.transitions.activeKind() !== null,
    loadWarehouses: () => rt.warehouses.load(),
    resetWarehouseCache: () => rt.warehouses.reset(),
    savedWarehouseId: () => getSavedWarehouseId(rt.deviceStore),
    saveWarehouseId: (id) => setSavedWarehouseId(id, rt.deviceStore),
  };

  return {
    runtime: rt,
    start: (hooks) => startStation(rt, hooks),
    logout: () => doLogout(rt),
    openTenantSwitcher: () => openTenantSwitcher(rt),
    openWarehouseSwitcher: () => openWarehouseSwitcher(warehouseDeps),
    switchWarehouseAndOpen: (warehouseId, route, params) => switchWarehouseAndOpen(warehouseDeps, warehouseId, route, params),
    handleTenantBoundaryFailure: (error, response) => handleTenantBoundaryFailure(rt, error, response),
  };
}
