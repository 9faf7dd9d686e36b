// The sidebar foot: who works in which tenant and warehouse, the update button, logout and the
// installed version.
import { h } from "../kit/index.js";
import { isDesktopHost } from "../host.js";
import { appVersionText } from "./app-version.js";
import { tenantName } from "../session/tenant.js";
import { stationName } from "../warehouses/warehouse-record.js";
import { userLabel } from "./session-labels.js";
import type { ShellSession } from "./view-contract.js";

export interface FootActions {
  onLogout(): void;
  openTenantSwitcher?(): void;
  openWarehouseSwitcher?(): void;
  /** Runs a manual update check (desktop host only). */
  checkForUpdates?(): void;
}

export interface SidebarFoot {
  element: HTMLElement;
  /** The update button inside the desktop host (the updater marks an offer on it), else null. */
  updateButton: HTMLButtonElement | null;
  render(session: ShellSession): void;
}

export function createSidebarFoot(actions: FootActions): SidebarFoot {
  const tenantBadge = h("button", {
    type: "button",
    class: "foot-badge tenant-badge",
    title: "Mandant wechseln",
    disabled: !actions.openTenantSwitcher,
    onClick: () => actions.openTenantSwitcher?.(),
  });
  const warehouseBadge = h("button", {
    type: "button",
    class: "foot-badge warehouse-badge",
    title: "Lager wechseln",
    hidden: true,
    disabled: !actions.openWarehouseSwitcher,
    onClick: () => actions.openWarehouseSwitcher?.(),
  });
  const userBadge = h("div", { class: "foot-badge user-badge" });
  const updateButton = isDesktopHost()
    ? h(
        "button",
        { type: "button", class: "foot-button update-button", disabled: !actions.checkForUpdates, onClick: () => actions.checkForUpdates?.() },
        "Nach Updates suchen",
      )
    : null;
  const element = h(
    "div",
    { class: "sidebar-foot" },
    tenantBadge,
    warehouseBadge,
    userBadge,
    updateButton,
    h("button", { type: "button", class: "foot-button logout-button", onClick: () => actions.onLogout() }, "Abmelden"),
    h("div", { class: "version-label", title: "Installierte App-Version" }, appVersionText()),
  );

  return {
    element,
    updateButton,
    render({ tenant, user, warehouse }) {
      tenantBadge.textContent = `${tenantName(tenant)} ▾`;
      warehouseBadge.hidden = !warehouse;
      warehouseBadge.textContent = warehouse ? `${stationName(warehouse)} ▾` : "";
      userBadge.textContent = userLabel(user);
    },
  };
}
