// The dialog "Mandant wechseln". It always offers the server's fresh list of memberships, never
// one remembered from earlier, so a revoked membership is never offered.
import { clear, empty, errorToast, h, loading, openModal } from "../kit/index.js";
import { choiceList, choiceRow } from "./choice-rows.js";
import { readMeTenant } from "./proofs.js";
import { isUnauthorized, type SessionRuntime } from "./runtime.js";
import { doLogout, switchTenantInApp } from "./session-changes.js";
import { tenantIdOf, tenantName, tenantRoleLabel, type Tenant } from "./tenant.js";

const LIST_TITLE = "Mandantenliste";

/** Opens the switcher; refused while a session transition runs. */
export async function openTenantSwitcher(rt: SessionRuntime): Promise<void> {
  if (rt.transitions.activeKind()) return;
  let tenants: Tenant[];
  try {
    tenants = await loadTenants(rt);
  } catch (error) {
    if (isUnauthorized(error)) void doLogout(rt);
    else errorToast(error, LIST_TITLE);
    return;
  }

  const list = h("div", { class: "switcher-list" });
  const refresh = h("button", { type: "button", class: "ghost", onClick: () => void reload() }, "↻ Aktualisieren");
  const dialog = openModal({
    title: "Mandant wechseln",
    body: [h("div", { class: "switcher-toolbar" }, refresh), list],
    actions: [{ label: "Schließen" }],
  });

  function render(items: readonly Tenant[]): void {
    clear(list);
    if (items.length === 0) {
      list.appendChild(empty("Keine weiteren Mandanten verfügbar."));
      return;
    }
    const currentId = tenantIdOf(rt.session.tenant);
    const rows = items.map((tenant) => {
      const row = { label: tenantName(tenant), detail: tenantRoleLabel(tenant.role) };
      return tenantIdOf(tenant) === currentId
        ? choiceRow({ ...row, badge: "aktiv" })
        : choiceRow({ ...row, badge: "wechseln", onChoose: () => choose(tenant) });
    });
    list.appendChild(choiceList(...rows));
  }

  async function reload(): Promise<void> {
    refresh.disabled = true;
    clear(list).appendChild(loading("Mandanten laden …"));
    try {
      render(await loadTenants(rt));
    } catch (error) {
      if (isUnauthorized(error)) {
        dialog.close();
        void doLogout(rt);
        return;
      }
      clear(list);
      errorToast(error, LIST_TITLE);
    } finally {
      refresh.disabled = false;
    }
  }

  function choose(tenant: Tenant): void {
    dialog.close();
    void switchTenantInApp(rt, tenant);
  }

  render(tenants);
}

async function loadTenants(rt: SessionRuntime): Promise<Tenant[]> {
  return readMeTenant(await rt.api.meTenant()).availableTenants;
}
