// Everything the session flows work with, handed in once by the application's start-up (and by
// tests). The flows are plain functions over this runtime, so each can be exercised on its own.
import type { DeviceStore } from "../storage/device-store.js";
import type { SessionStore } from "../storage/session-store.js";
import type { WarehouseCache } from "../warehouses/warehouse-cache.js";
import type { LoginCard } from "./login-card.js";
import type { SessionState } from "./session-state.js";
import type { EventStreamPort, ShellPort } from "./shell-port.js";
import type { TenantReset } from "./tenant-reset.js";
import type { ViewTransitionCoordinator } from "./transition-coordinator.js";

/** The server calls of the session handling (the application's `api` provides them). */
export interface SessionApi {
  /** Stores the session token, or the two-factor token when a second factor is required. */
  signIn(email: string, password: string): Promise<{ twoFactor: boolean }>;
  verifyTotp(code: string): Promise<unknown>;
  /** Deletes the tokens only after the server revoked the session. */
  signOut(): Promise<unknown>;
  meTenant(): Promise<unknown>;
  switchTenant(tenantId: string): Promise<unknown>;
}

export interface SessionRuntime {
  api: SessionApi;
  /** Credential store: tokens and the server address. */
  store: SessionStore;
  /** Per-device store: saved warehouse, tenant-switch signal, tenant-bound working state. */
  deviceStore: DeviceStore;
  session: SessionState;
  transitions: ViewTransitionCoordinator;
  warehouses: WarehouseCache;
  tenantReset: TenantReset;
  shell: ShellPort;
  events: EventStreamPort;
  card: LoginCard;
  /** Reloads the station application (nothing of the old tenant survives a reload). */
  reload(): void;
  /** Names this loaded instance in the tenant-switch signal. */
  instanceId: string;
  now(): Date;
  /** Set while a tenant-boundary failure or a foreign tenant switch is being handled. */
  boundaryHandling: boolean;
}

/** True for a failure the server answered with 401 (token rejected). */
export function isUnauthorized(error: unknown): boolean {
  return typeof error === "object" && error !== null && (error as { status?: unknown }).status === 401;
}
