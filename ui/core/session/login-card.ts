// The login card: four stages in one card with one error line, exactly one stage visible.
//   login      server address, e-mail, password
//   twofa      the code of the second factor
//   tenant     the tenants (Mandanten) to choose from
//   warehouse  the warehouses (Lager) to choose the station's from
// The card only draws and reports; the session flows decide what happens.
import { h, validateForm } from "../kit/index.js";
import { stationName, type Warehouse } from "../warehouses/warehouse-record.js";
import { choiceList, choiceRow } from "./choice-rows.js";
import { tenantName, tenantRoleLabel, type Tenant } from "./tenant.js";

export type LoginStage = "login" | "twofa" | "tenant" | "warehouse";

export interface SignInFields {
  baseUrl: string;
  email: string;
  password: string;
}

export interface LoginCardHandlers {
  onSignIn(fields: SignInFields): unknown;
  onVerify(code: string): unknown;
  onCancelTwoFactor(): unknown;
}

export interface LoginCard {
  readonly element: HTMLElement;
  readonly stage: LoginStage;
  show(): void;
  hide(): void;
  showStage(stage: LoginStage): void;
  showError(text: string): void;
  hideError(): void;
  setBaseUrl(url: string): void;
  clearPassword(): void;
  focusCode(): void;
  setSignInBusy(busy: boolean): void;
  setVerifyBusy(busy: boolean): void;
  /** Shows the tenant stage with one row per tenant. */
  showTenants(tenants: readonly Tenant[], onChoose: (tenant: Tenant) => void): void;
  /** A busy list is not interactive and every row is disabled. */
  setTenantListBusy(busy: boolean): void;
  showWarehouses(warehouses: readonly Warehouse[], onChoose: (warehouse: Warehouse) => void): void;
  setWarehouseListBusy(busy: boolean): void;
}

const field = (label: string, input: HTMLInputElement) => h("label", { class: "login-field" }, h("span", { class: "login-label" }, label), input);

/** The footer under the card: "Quarlon WMS · Packtisch · v{version}" or "… · Browser-Modus". */
export function loginFooterText(versionText: string): string {
  return `Quarlon WMS · Packtisch · ${versionText}`;
}

export function createLoginCard(handlers: LoginCardHandlers, { versionText }: { versionText: string }): LoginCard {
  const baseUrl = h("input", { type: "url", name: "baseUrl", required: true, autocomplete: "url" });
  const email = h("input", { type: "email", name: "email", required: true, autocomplete: "username" });
  const password = h("input", { type: "password", name: "password", required: true, autocomplete: "current-password" });
  const signIn = h("button", { type: "submit", class: "primary login-submit" }, "Anmelden");
  const loginStage = h(
    "form",
    { class: "login-stage", dataset: { stage: "login" } },
    field("Backend-URL", baseUrl),
    field("E-Mail", email),
    field("Passwort", password),
    signIn,
  );
  validateForm(loginStage, () => handlers.onSignIn({ baseUrl: baseUrl.value, email: email.value, password: password.value }));

  const code = h("input", {
    type: "text",
    name: "code",
    inputMode: "numeric",
    maxLength: 8,
    placeholder: "000000",
    autocomplete: "one-time-code",
    required: true,
  });
  // Digits only: a stray letter or blank typed with the code never reaches the server.
  code.addEventListener("input", () => {
    const digits = code.value.replace(/\D+/g, "");
    if (digits !== code.value) code.value = digits;
  });
  const confirm = h("button", { type: "submit", class: "primary" }, "Bestätigen");
  const cancel = h("button", { type: "button", class: "ghost", onClick: () => handlers.onCancelTwoFactor() }, "Abbrechen");
  const twofaStage = h(
    "form",
    { class: "login-stage", dataset: { stage: "twofa" }, hidden: true },
    h("p", { class: "login-hint" }, "Zwei-Faktor-Authentifizierung aktiv. Code aus deiner App eingeben."),
    field("6-stelliger Code", code),
    h("div", { class: "login-actions" }, confirm, cancel),
  );
  validateForm(twofaStage, () => handlers.onVerify(code.value));

  const tenantList = h("div", { class: "login-choices" });
  const tenantStage = h(
    "div",
    { class: "login-stage", dataset: { stage: "tenant" }, hidden: true },
    h("p", { class: "login-hint" }, "Mandant auswählen"),
    tenantList,
  );
  const warehouseList = h("div", { class: "login-choices" });
  const warehouseStage = h(
    "div",
    { class: "login-stage", dataset: { stage: "warehouse" }, hidden: true },
    h("p", { class: "login-hint" }, "Lager auswählen"),
    warehouseList,
  );

  const error = h("div", { class: "login-error", role: "alert", hidden: true });
  const stages: Record<LoginStage, HTMLElement> = { login: loginStage, twofa: twofaStage, tenant: tenantStage, warehouse: warehouseStage };
  const element = h(
    "div",
    { class: "login-screen", id: "login" },
    h("div", { class: "login-card" }, h("h1", { class: "login-title" }, "Quarlon WMS"), loginStage, twofaStage, tenantStage, warehouseStage, error),
    h("div", { class: "login-footer" }, loginFooterText(versionText)),
  );

  let stage: LoginStage = "login";
  let tenantsBusy = false;

  function setListBusy(list: HTMLElement, busy: boolean): void {
    list.inert = busy;
    list.classList.toggle("is-busy", busy);
    if (busy) list.setAttribute("aria-busy", "true");
    else list.removeAttribute("aria-busy");
    for (const row of list.querySelectorAll<HTMLButtonElement>("button.choice-row")) row.disabled = busy;
  }

  /** The stage's first place to work: the first empty sign-in field, the code, the first choice. */
  function focusStage(next: LoginStage): void {
    const target =
      next === "login"
        ? ([baseUrl, email, password].find((input) => input.value === "") ?? password)
        : next === "twofa"
          ? code
          : stages[next].querySelector<HTMLElement>("button.choice-row:not(:disabled)");
    target?.focus();
  }

  function showStage(next: LoginStage): void {
    stage = next;
    for (const [name, section] of Object.entries(stages)) section.hidden = name !== next;
    if (element.isConnected && !element.hidden) focusStage(next);
  }

  return {
    element,
    get stage() {
      return stage;
    },
    show() {
      element.hidden = false;
      focusStage(stage);
    },
    hide() {
      element.hidden = true;
    },
    showStage,
    showError(text) {
      error.textContent = text;
      error.hidden = false;
    },
    hideError() {
      error.hidden = true;
      error.textContent = "";
    },
    setBaseUrl(url) {
      baseUrl.value = url;
    },
    clearPassword() {
      password.value = "";
      if (stage === "login") password.focus();
    },
    focusCode() {
      code.value = "";
      code.focus();
    },
    setSignInBusy(busy) {
      signIn.disabled = busy;
      signIn.textContent = busy ? "Anmelden …" : "Anmelden";
    },
    setVerifyBusy(busy) {
      confirm.disabled = busy;
      cancel.disabled = busy;
    },
    showTenants(tenants, onChoose) {
      const rows = tenants.map((tenant) =>
        choiceRow({ label: tenantName(tenant), detail: tenantRoleLabel(tenant.role), badge: "wählen", onChoose: () => onChoose(tenant) }),
      );
      tenantList.replaceChildren(choiceList(...rows));
      setListBusy(tenantList, tenantsBusy);
      showStage("tenant");
    },
    setTenantListBusy(busy) {
      tenantsBusy = busy;
      setListBusy(tenantList, busy);
    },
    showWarehouses(warehouses, onChoose) {
      const rows = warehouses.map((warehouse) => choiceRow({ label: stationName(warehouse), badge: "wählen", onChoose: () => onChoose(warehouse) }));
      warehouseList.replaceChildren(choiceList(...rows));
      setListBusy(warehouseList, false);
      showStage("warehouse");
    },
    setWarehouseListBusy(busy) {
      setListBusy(warehouseList, busy);
    },
  };
}
