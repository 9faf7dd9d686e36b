// What a view is and what the shell hands it. A view builds its content inside `root` and returns
// the release that ends everything it started (called exactly once when it is left); a lifetime
// (kit/lifetime.ts) collects what it starts.
import type { Release } from "../kit/logic/release.js";
import type { SessionUser, Tenant } from "../session/tenant.js";
import type { Warehouse } from "../warehouses/warehouse-record.js";
import type { RouteParams } from "./route-info.js";

/** Why the mounted view is asked whether it may be left. */
export type LeaveReason = "navigate" | "warehouse-change" | "tenant-change" | "logout";

/** Answers whether the view may be left; only an explicit false refuses. */
export type LeaveGuard = (request: { reason: LeaveReason; targetRoute: string | null }) => unknown;

export interface NavigateOptions {
  /** Handed to the opened view as `ctx.params`, for this navigation only. */
  params?: RouteParams;
  skipLeaveGuard?: boolean;
  /** Lets the session transition's own return navigation through. */
  allowSessionTransition?: boolean;
}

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
  /** What the navigation that opened the view handed it; empty when it handed nothing. */
  params: RouteParams;
  /**
   * Moves the station to another warehouse and opens `route` there with `params`; true when the
   * view was opened. Absent until the warehouse selection provides it.
   */
  switchWarehouseAndOpen?: (warehouseId: string, route: string, params?: RouteParams) => Promise<boolean>;
  /** True when the navigation happened, false when it was refused. */
  navigate: (route: string, options?: NavigateOptions) => Promise<boolean>;
  /** Shows the count on the route's sidebar item; null (or anything below 1) hides it. */
  setNavCount: (route: string, count: number | null) => void;
  /** A tenant check before a booking failed: the session handling starts over safely. */
  onTenantBoundaryFailure: (error: unknown, response?: unknown) => Promise<void>;
  /** Installs the leave guard, or removes it with null; ignored once the view has been left. */
  setLeaveGuard: (guard: LeaveGuard | null) => void;
}

/** A release, nothing, or (for a view that starts asynchronously) a promise of either. */
export type MountResult = Release | void | undefined | Promise<Release | void | undefined>;

export interface View {
  mount(root: HTMLElement, ctx: ViewContext): MountResult;
}
