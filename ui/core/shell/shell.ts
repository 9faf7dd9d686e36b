// The navigation shell: the frame around the views (sidebar, top bar, content area) and the one
// route whose view is mounted. Views are mounted by `navigate` and released by the next
// navigation or by `quiesceCurrentView`; once the leave guard has answered, release and mount
// happen in one uninterrupted step.
import { api } from "../api/api.js";
import { clear, closeAllModals, empty, errorToast, h, loading } from "../kit/index.js";
import { deviceStore } from "../storage/device-store.js";
import { createIssueCounter } from "./issue-count.js";
import { createMobileMenu } from "./mobile-menu.js";
import { fallbackRoute, navCountValue, routeFromFragment, sidebarRouteFor, tabGroupFor } from "./nav-logic.js";
import type { Registry } from "./registry.js";
import { warehouseIdOf } from "../warehouses/warehouse-record.js";
import { createSidebar, type SidebarStore } from "./sidebar.js";
import { createSidebarFoot } from "./sidebar-foot.js";
import { tabBar } from "./tab-bar.js";
import { createTopbar } from "./topbar.js";
import type { RouteParams } from "./route-info.js";
import type { LeaveReason, NavigateOptions, ShellSession, ViewContext } from "./view-contract.js";
import { createViewSlot } from "./view-slot.js";

/** What the session handling and the other station services lend the shell. */
export interface ShellServices {
  onLogout(): void;
  onTenantBoundaryFailure(error: unknown, response?: unknown): Promise<void>;
  /** True while a session change (tenant switch, logout) runs. */
  isSessionTransitionActive?(): boolean;
  switchWarehouseAndOpen?: ViewContext["switchWarehouseAndOpen"];
  openTenantSwitcher?(): void;
  openWarehouseSwitcher?(): void;
  openJournal?(): void;
  checkForUpdates?(): void;
  refreshCarrierStatus?(force: boolean): unknown;
  /** The printer of the station's "label" print profile, null when none is set up. */
  labelPrinter?(): string | null;
  /** The event stream with its top-bar indicator. */
  realtime?: { start(indicatorSlot: HTMLElement): void; stop(): void };
  loadIssueBoard?(): Promise<unknown>;
}

export interface ShellOptions {
  root: HTMLElement;
  services: ShellServices;
  /** The routes with their views, in navigation order. */
  registry: Registry;
  /** Opened when the location names no route, and in place of an unknown one. */
  defaultRoute: string;
  store?: SidebarStore;
  now?: () => number;
}

export interface Shell {
  element: HTMLElement;
  /** Shows the shell for an established session and opens the route of the location, or the default. */
  enterApp(session: ShellSession): Promise<boolean>;
  /** True when the navigation happened, false when it was refused. */
  navigate(route: string, options?: NavigateOptions): Promise<boolean>;
  requestViewLeave(reason: LeaveReason, targetRoute: string | null): Promise<boolean>;
  /** Stops the stream, tears the view down, closes dialogs and shows `message` on a busy, inert shell. */
  quiesceCurrentView(message: string): void;
  restoreShellInteraction(): void;
  /** Tears any view down and hides the shell (the login card takes over). */
  hideShell(): void;
  /** Redraws what names the station warehouse after it changed in the session. */
  renderWarehouseBadge(): void;
  /** Redraws the station chip after the station's label printer changed. */
  renderStationChip(): void;
  /** Shows a count on the route's sidebar item; anything but a number of at least 1 hides it. */
  setNavCount(route: string, count: unknown): void;
  refreshIssueCount(options?: { force?: boolean }): void;
  readonly route: string;
  /** Places other station services fill in. */
  carrierStatusButton: HTMLButtonElement;
  updateButton: HTMLButtonElement | null;
}

export function createShell({ root, services, registry, defaultRoute, store = deviceStore, now = () => Date.now() }: ShellOptions): Shell {
  const transitionActive = () => services.isSessionTransitionActive?.() === true;
  let session: ShellSession | null = null;
  let route = defaultRoute;
  /** Bumped by every navigation and by quiesce: a guard answer for an older one is void. */
  let navigationTicket = 0;

  const mobileMenu = createMobileMenu(services);
  const foot = createSidebarFoot(services);
  const sidebar = createSidebar({ store, foot: foot.element, onNavigate: (target) => void navigate(target) });
  const topbar = createTopbar({ openPrinterSettings: () => void navigate("printer"), openJournal: services.openJournal }, mobileMenu.button);
  const content = h("main", { class: "content", id: "content" });
  const element = h("div", { class: "shell", hidden: true }, sidebar.element, h("div", { class: "shell-main" }, topbar.element, mobileMenu.element, content));
  root.appendChild(element);

  const slot = createViewSlot({
    onMountError(error) {
      // The view's half-built content goes; the tabs stay usable.
      const viewRoot = content.querySelector(".view-root");
      if (viewRoot) clear(viewRoot);
      errorToast(error, "Modul-Fehler");
    },
    onGuardError: (error) => errorToast(error, "Navigation"),
  });
  const loadIssueBoard = services.loadIssueBoard ?? (() => api.issuesBoard());
  const refreshIssueCount = createIssueCounter({
    loadBoard: loadIssueBoard,
    setCount: (count) => setNavCount("issues", count),
    refreshCarrierStatus: services.refreshCarrierStatus,
    boardShown: () => registry.some((entry) => entry.id === "issues"),
    now,
  });

  function setNavCount(target: string, count: unknown): void {
    sidebar.showCount(target, navCountValue(count));
  }

  async function requestViewLeave(reason: LeaveReason, targetRoute: string | null): Promise<boolean> {
    return slot.askLeave(reason, targetRoute);
  }

  async function navigate(target: string, { params = {}, skipLeaveGuard = false, allowSessionTransition = false }: NavigateOptions = {}): Promise<boolean> {
    mobileMenu.close();
    if (!session || (transitionActive() && !allowSessionTransition)) return false;
    const ticket = ++navigationTicket;
    if (!skipLeaveGuard) {
      const decision = slot.askLeave("navigate", target);
      // A synchronous guard keeps the whole navigation in one step.
      const allowed = typeof decision === "boolean" ? decision : await decision;
      if (!allowed || ticket !== navigationTicket) return false;
      if (transitionActive() && !allowSessionTransition) return false;
    }
    show(target, params, allowSessionTransition);
    return true;
  }

  function show(target: string, params: RouteParams, allowSessionTransition: boolean): void {
    slot.release();
    route = target;
    history.replaceState(history.state, "", `#${encodeURIComponent(target)}`);

    const entry = registry.find((candidate) => candidate.id === target);
    const heading = entry?.heading?.(params) ?? null;
    sidebar.highlight(sidebarRouteFor(registry, heading?.navRoute ?? target));
    renderStationChip();
    refreshIssueCount();

    clear(content);
    if (!entry) {
      const fallback = fallbackRoute(registry, defaultRoute);
      if (fallback !== null) void navigate(fallback, { skipLeaveGuard: true, allowSessionTransition });
      else {
        topbar.setTitle("", "");
        content.appendChild(empty("Keine Ansicht verfügbar."));
      }
      return;
    }

    topbar.setTitle(heading?.title ?? entry.title, heading?.subtitle ?? entry.subtitle);

    const group = tabGroupFor(registry, target);
    if (group.length > 0) content.appendChild(tabBar(group, target, (tab) => void navigate(tab)));
    const viewRoot = content.appendChild(h("div", { class: "view-root" }));

    const current = session!;
    slot.mount(entry.view, viewRoot, ({ setLeaveGuard }) => ({
      onLogout: () => services.onLogout(),
      tenant: current.tenant,
      user: current.user,
      warehouseId: warehouseIdOf(current.warehouse),
      warehouse: current.warehouse,
      params,
      switchWarehouseAndOpen: services.switchWarehouseAndOpen,
      navigate,
      setNavCount,
      onTenantBoundaryFailure: (error, response) => services.onTenantBoundaryFailure(error, response),
      setLeaveGuard,
    }));
  }

  function renderStationChip(): void {
    let printer: string | null = null;
    try {
      printer = services.labelPrinter?.() ?? null;
    } catch {
      printer = null; // an unreadable profile counts as no printer
    }
    topbar.renderStationChip(session?.warehouse ?? null, printer);
  }

  function quiesceCurrentView(message: string): void {
    navigationTicket++;
    mobileMenu.close();
    stopRealtime();
    for (const control of content.querySelectorAll<HTMLButtonElement>("button, input, select, textarea")) control.disabled = true;
    content.inert = true;
    slot.release();
    closeAllModals();
    element.inert = true;
    element.setAttribute("aria-busy", "true");
    clear(content).appendChild(loading(message));
  }

  function restoreShellInteraction(): void {
    element.inert = false;
    content.inert = false;
    element.removeAttribute("aria-busy");
  }

  function stopRealtime(): void {
    try {
      services.realtime?.stop();
    } catch {
      // a stream that fails to stop must not keep the view mounted
    }
  }

  function hideShell(): void {
    navigationTicket++;
    mobileMenu.close();
    stopRealtime();
    slot.release();
    clear(content);
    restoreShellInteraction();
    element.hidden = true;
    session = null;
  }

  function renderWarehouseBadge(): void {
    if (!session) return;
    foot.render(session);
    mobileMenu.render(session);
    renderStationChip();
  }

  async function enterApp(entered: ShellSession): Promise<boolean> {
    session = entered;
    element.hidden = false;
    sidebar.renderNav(registry);
    foot.render(entered);
    mobileMenu.render(entered);
    refreshIssueCount({ force: true });
    services.realtime?.start(topbar.realtimeSlot);
    return navigate(routeFromFragment(location.hash) ?? defaultRoute, { skipLeaveGuard: true });
  }

  return {
    element,
    enterApp,
    navigate,
    requestViewLeave,
    quiesceCurrentView,
    restoreShellInteraction,
    hideShell,
    renderWarehouseBadge,
    renderStationChip,
    setNavCount,
    refreshIssueCount,
    get route() {
      return route;
    },
    carrierStatusButton: topbar.carrierStatusButton,
    updateButton: foot.updateButton,
  };
}
