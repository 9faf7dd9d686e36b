// The navigation shell: registry, view lifecycle, sidebar, top bar and the own title bar.
export { createShell, type Shell, type ShellOptions, type ShellServices } from "./shell.js";
export { initTitlebar } from "./titlebar.js";
export { isDesktopHost } from "../host.js";
export { appVersionText } from "./app-version.js";
export { buildRegistry, type Registry, type RegistryEntry } from "./registry.js";
export type { RouteHeading, RouteInfo, RouteParams } from "./route-info.js";
export { SIDEBAR_LS_KEY, tabGroupFor, readSidebarCollapsed, writeSidebarCollapsed, countOpenIssues } from "./nav-logic.js";
export type { LeaveGuard, LeaveReason, NavigateOptions, ShellSession, View, ViewContext } from "./view-contract.js";
