// What a view is and what the shell hands it. A view builds its content inside `root` and returns
// the release that ends everything it started (called exactly once when it is left); a lifetime
// (kit/lifetime.ts) collects what it starts.
import type { SessionUser, Tenant } from "../session/tenant.js";
import type { Warehouse } from "../warehouses/warehouse-record.js";
import type { Release } from "../kit/logic/release.js";

/** Why the mounted view is asked whether it may be left. */
export type LeaveReason = "navigate" | "warehouse-change" | "tenant-change" | "logout";

/** Answers whether the view may be left; only an explicit false refuses. */
export type LeaveGuard = (request: { reason: LeaveReason; targetRoute: string | null }) => unknown;

export interface NavigateFlags {
  skipLeaveGuard?: boolean;
  /** Lets the session transition's own return navigation through. */
  allowSessionTransition?: boolean;
}

export type OrderViewMode = "pack" | "readonly";

/**
 * The session as the shell sees it; the session bootstrap owns and proves it. The shell keeps the
 * object it was entered with, so a later change of the station warehouse shows through it.
 */
export interface ShellSession {
  user: SessionUser;
  tenant: Tenant;
  /** The station warehouse, or null when none is chosen. */
  warehouse: Warehouse | null;
}

export interface ViewContext {
  onLogout: () => void;
  tenant: Tenant;
  user: SessionUser;
  /** "" without a station warehouse. */
  warehouseId: string;
  warehouse: Warehouse | null;
  /** Moves the station to another warehouse and opens an order there; absent until warehouse selection provides it. */
  switchWarehouseAndOpen?: (warehouseId: string, orderId?: string | null, route?: string) => unknown;
  openArchivedOrder: (orderId: string) => Promise<boolean>;
  navigate: (route: string, flags?: NavigateFlags) => Promise<boolean>;
  setNavCount: (route: string, count: unknown) => void;
  onTenantBoundaryFailure: (error: unknown, response?: unknown) => unknown;
  /** Installs the leave guard, or removes it with null; ignored once the view has been left. */
  setLeaveGuard: (guard: LeaveGuard | null) => void;
  /** Present only when the packing view is opened for one order. */
  openOrderId?: string;
  orderViewMode?: OrderViewMode;
  returnRoute?: string;
}

/** A release, nothing, or (for a view that starts asynchronously) a promise of either. */
export type MountResult = Release | void | undefined | Promise<Release | void | undefined>;

export interface View {
  mount(root: HTMLElement, ctx: ViewContext): MountResult;
}
