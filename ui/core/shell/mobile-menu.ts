// The station menu of narrow windows: role, tenant and warehouse switch, logout. Each choice
// closes the menu first; Escape closes it and returns focus to its button.
import { h } from "../kit/index.js";
import { tenantName, tenantRoleLabel } from "../session/tenant.js";
import { stationName } from "../warehouses/warehouse-record.js";
import type { ShellSession } from "./view-contract.js";

export interface MobileMenuActions {
  onLogout(): void;
  openTenantSwitcher?(): void;
  openWarehouseSwitcher?(): void;
}

export interface MobileMenu {
  button: HTMLButtonElement;
  element: HTMLElement;
  render(session: ShellSession): void;
  close(): void;
  readonly isOpen: boolean;
}

export function createMobileMenu(actions: MobileMenuActions): MobileMenu {
  const roleLine = h("div", { class: "mobile-menu-role" });
  const choice = (className: string, available: boolean, run: () => void) =>
    h("button", {
      type: "button",
      class: ["mobile-menu-item", className],
      disabled: !available,
      onClick: () => {
        close();
        run();
      },
    });
  const tenantItem = choice("mobile-tenant", Boolean(actions.openTenantSwitcher), () => actions.openTenantSwitcher?.());
  const warehouseItem = choice("mobile-warehouse", Boolean(actions.openWarehouseSwitcher), () => actions.openWarehouseSwitcher?.());
  const logoutItem = choice("mobile-logout", true, () => actions.onLogout());
  logoutItem.textContent = "Abmelden";
  const element = h(
    "div",
    { id: "mobile-menu", class: "mobile-menu", role: "region", "aria-label": "Mobiles Stationsmenü", hidden: true },
    roleLine,
    tenantItem,
    warehouseItem,
    logoutItem,
  );
  const button = h("button", {
    type: "button",
    class: "mobile-menu-button",
    "aria-controls": "mobile-menu",
    onClick: () => (element.hidden ? open() : close()),
  });
  button.textContent = "☰";

  const onKeydown = (event: KeyboardEvent) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    close();
    button.focus();
  };
  const onPointerDown = (event: PointerEvent) => {
    const target = event.target as Node | null;
    if (target && !element.contains(target) && !button.contains(target)) close();
  };

  function showState(isOpen: boolean): void {
    element.hidden = !isOpen;
    button.setAttribute("aria-expanded", String(isOpen));
    button.setAttribute("aria-label", isOpen ? "Mobilmenü schließen" : "Mobilmenü öffnen");
  }
  function open(): void {
    showState(true);
    document.addEventListener("keydown", onKeydown);
    document.addEventListener("pointerdown", onPointerDown);
  }
  function close(): void {
    if (element.hidden) return;
    showState(false);
    document.removeEventListener("keydown", onKeydown);
    document.removeEventListener("pointerdown", onPointerDown);
  }
  showState(false);

  return {
    button,
    element,
    render({ tenant, warehouse }) {
      roleLine.textContent = `Rolle: ${tenantRoleLabel(tenant.role)}`;
      tenantItem.textContent = `Mandant wechseln · ${tenantName(tenant)}`;
      warehouseItem.textContent = `Lager wechseln · ${warehouse ? stationName(warehouse) : "kein Lager gewählt"}`;
    },
    close,
    get isOpen() {
      return !element.hidden;
    },
  };
}
