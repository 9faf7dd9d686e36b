// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ApiError } from "../api/error.js";
import { closeAllModals } from "../kit/index.js";
import { KEY_2FA, KEY_BASE, KEY_TOKEN } from "../storage/session-store.js";
import { afterAuth, pickTenant, resolveWarehouseThenEnter } from "./establish.js";
import { createTestStation, DEMO, INSTANCE_ID, KI, LE, NORD, NOW, settle, TOTP_CODE, unauthorized, USER } from "./session.fixture.js";
import { TENANT_SWITCH_SIGNAL_KEY } from "./tenant-switch-signal.js";

let station: ReturnType<typeof createTestStation>;

beforeEach(() => {
  document.body.replaceChildren();
  station = createTestStation();
  station.rt.card.showStage("login");
  station.rt.card.show();
});
afterEach(() => closeAllModals());

const texts = (rows: HTMLElement[]) => rows.map((row) => [...row.children].map((part) => part.textContent));

describe("login card", () => {
  it("password → second factor → tenant choice → warehouse choice → shell", async () => {
    const { server, log, credentials, device, shell, rt } = station;
    server.secondFactor = true;
    expect(station.stage()).toBe("login");
    expect(station.card.querySelector(".login-footer")?.textContent).toBe("Quarlon WMS · Packtisch · v1.4.0");

    station.signIn(`  ${USER.email} `, "demo1234", " https://wms.example.test// ");
    await settle();
    expect(station.stage()).toBe("twofa");
    expect(document.activeElement).toBe(station.input("code"));
    expect(credentials.get(KEY_BASE)).toBe("https://wms.example.test");
    expect(credentials.get(KEY_2FA)).toBe("2fa-token");

    station.verify(` ${TOTP_CODE} `);
    await settle();
    expect(station.stage()).toBe("tenant");
    expect(texts(station.rows("tenant"))).toEqual([
      ["Quarlon Demo GmbH", "Admin", "wählen"],
      ["Nordlicht Versand GmbH", "Inhaber", "wählen"],
    ]);

    station.rows("tenant")[0].click();
    await settle();
    expect(station.stage()).toBe("warehouse");
    expect(texts(station.rows("warehouse"))).toEqual([
      ["Hauptlager Hamburg", "wählen"],
      ["Außenlager Leipzig", "wählen"],
    ]);

    station.rows("warehouse")[1].click();
    await settle();
    expect(station.stage()).toBeNull();
    expect(shell.entered).toMatchObject({ user: USER, tenant: DEMO, warehouse: LE });
    expect(rt.session.warehouse).toBe(LE);
    expect(device.get("wms-pack-warehouse")).toBe("le");
    expect(JSON.parse(device.get(TENANT_SWITCH_SIGNAL_KEY)!)).toEqual({ version: 1, tenantId: DEMO.id, sourceId: INSTANCE_ID, emittedAt: NOW.toISOString() });
    expect(credentials.get(KEY_TOKEN)).toBe("session-token");
    expect(log).toEqual([
      `server:signIn:${USER.email}`,
      `server:verifyTotp:${TOTP_CODE}`,
      "server:meTenant",
      `server:switchTenant:${DEMO.id}`,
      `server:warehouses:${DEMO.id}`,
      "shell:enter",
    ]);
  });

  it('shows "Anmelden …" on a disabled button while signing in, and "Anmelden" again afterwards', async () => {
    let release!: () => void;
    station.server.signIn = () => new Promise((resolve) => (release = () => resolve({ twoFactor: true })));
    const button = station.card.querySelector<HTMLButtonElement>(".login-submit")!;
    station.signIn();
    await settle();
    expect([button.disabled, button.textContent]).toEqual([true, "Anmelden …"]);
    release();
    await settle();
    expect([button.disabled, button.textContent]).toEqual([false, "Anmelden"]);
  });

  it.each([
    [
      "a locked account",
      new ApiError("Konto gesperrt (zu viele Fehlversuche).", 423, "ACCOUNT_LOCKED"),
      "Konto gesperrt (zu viele Fehlversuche). (ACCOUNT_LOCKED)",
    ],
    ["too many attempts", new ApiError("Zu viele Versuche — bitte kurz warten.", 429, "RATE_LIMITED"), "Zu viele Versuche — bitte kurz warten. (RATE_LIMITED)"],
    ["a failure without code", new ApiError("Anmeldung fehlgeschlagen.", 500), "Anmeldung fehlgeschlagen."],
  ])("shows %s in the error line and stays on the login stage", async (_case, error, line) => {
    station.server.fault("signIn", { error });
    station.signIn();
    await settle();
    expect(station.stage()).toBe("login");
    expect(station.errorLine()).toBe(line);
    expect(station.card.querySelector<HTMLButtonElement>(".login-submit")!.disabled).toBe(false);
  });

  it('a wrong code shows only its message; "Abbrechen" deletes the two-factor token and returns to the login stage', async () => {
    station.server.secondFactor = true;
    station.signIn();
    await settle();
    station.verify("999999");
    await settle();
    expect(station.stage()).toBe("twofa");
    expect(station.errorLine()).toBe("Code ungültig.");

    [...station.card.querySelectorAll<HTMLButtonElement>('[data-stage="twofa"] button')].find((b) => b.textContent === "Abbrechen")!.click();
    await settle();
    expect(station.stage()).toBe("login");
    expect(station.errorLine()).toBeNull();
    expect(station.credentials.has(KEY_2FA)).toBe(false);
  });

  it("the code field keeps digits only, at most 8", () => {
    const code = station.input("code");
    expect([code.maxLength, code.placeholder, code.inputMode]).toEqual([8, "000000", "numeric"]);
    code.value = "12 3a45";
    code.dispatchEvent(new Event("input"));
    expect(code.value).toBe("12345");
  });
});

describe("afterAuth", () => {
  it("a rejected token says so, deletes both tokens and shows the login stage", async () => {
    const { credentials, server, rt } = station;
    credentials.set(KEY_TOKEN, "old");
    credentials.set(KEY_2FA, "old-2fa");
    credentials.set(KEY_BASE, "https://wms.example.test");
    server.fault("meTenant", { error: unauthorized() });
    await afterAuth(rt);
    expect(station.stage()).toBe("login");
    expect(station.errorLine()).toBe("Token abgelehnt. Bitte erneut anmelden.");
    expect([...credentials.keys()]).toEqual([KEY_BASE]);
    expect(rt.session).toEqual({ user: null, tenant: null, warehouse: null });
  });

  it("passes other failures on", async () => {
    station.server.fault("meTenant", { error: new ApiError("HTTP 502", 502) });
    await expect(afterAuth(station.rt)).rejects.toThrow("HTTP 502");
  });

  it("a user with one tenant and no current one is switched to it without seeing the tenant stage", async () => {
    const { server, log, shell } = station;
    server.memberships = [NORD];
    station.signIn();
    await settle();
    expect(station.rows("tenant")).toEqual([]);
    expect(log).toContain(`server:switchTenant:${NORD.id}`);
    expect(shell.entered).toMatchObject({ tenant: { id: NORD.id, role: "owner" }, warehouse: KI });
  });

  it("a user without tenants is told so and stays on the card", async () => {
    station.server.memberships = [];
    station.signIn();
    await settle();
    expect(station.stage()).toBe("login");
    expect(station.errorLine()).toBe("Kein aktiver Mandant für diesen Nutzer.");
    expect(station.shell.entered).toBeNull();
  });

  it("adopts the server's current tenant without a switch and without a signal; a saved warehouse of another tenant is deleted", async () => {
    const { server, device, log } = station;
    server.current = DEMO.id;
    device.set("wms-pack-warehouse", "ki");
    station.signIn();
    await settle();
    expect(log).not.toContainEqual(expect.stringMatching(/^server:switchTenant/));
    expect(device.has(TENANT_SWITCH_SIGNAL_KEY)).toBe(false);
    expect(device.has("wms-pack-warehouse")).toBe(false);
    expect(station.stage()).toBe("warehouse");
  });

  it("a saved warehouse of the tenant is chosen silently", async () => {
    station.server.current = DEMO.id;
    station.device.set("wms-pack-warehouse", "le");
    station.signIn();
    await settle();
    expect(station.shell.entered?.warehouse).toBe(LE);
  });
});

describe("resolveWarehouseThenEnter", () => {
  it("enters without a warehouse when the list cannot be loaded", async () => {
    const { server, rt, shell } = station;
    server.current = DEMO.id;
    server.fault("warehouses", { error: new ApiError("HTTP 500", 500) });
    rt.session.tenant = DEMO;
    await resolveWarehouseThenEnter(rt);
    expect(shell.entered).toMatchObject({ tenant: DEMO, warehouse: null });
  });

  it("fails without a tenant", async () => {
    await expect(resolveWarehouseThenEnter(station.rt)).rejects.toThrow("Lagerauflösung ohne gebundenen Mandanten ist nicht zulässig.");
  });

  it("fails when the tenant changed while the list was loading", async () => {
    const { rt } = station;
    station.server.current = DEMO.id;
    rt.session.tenant = DEMO;
    const resolving = resolveWarehouseThenEnter(rt);
    rt.session.tenant = NORD;
    await expect(resolving).rejects.toThrow("Mandantenkontext änderte sich während der Lagerauflösung.");
    expect(station.shell.entered).toBeNull();
  });

  it("the first warehouse row chosen wins; later clicks are ignored", async () => {
    const { rt, shell, log } = station;
    station.server.current = DEMO.id;
    rt.session.tenant = DEMO;
    await resolveWarehouseThenEnter(rt);
    const [first, second] = station.rows("warehouse");
    first.click();
    second.click();
    await settle();
    expect(shell.entered?.warehouse).toMatchObject({ id: "hh" });
    expect(log.filter((entry) => entry === "shell:enter")).toHaveLength(1);
  });
});

describe("pickTenant", () => {
  beforeEach(async () => {
    station.signIn();
    await settle();
    station.log.length = 0;
  });

  it("two clicks on the same row start one switch; the list is busy meanwhile", async () => {
    const { server } = station;
    const switchTenant = server.switchTenant.bind(server);
    let release!: () => void;
    server.switchTenant = (id) => new Promise<void>((resolve) => (release = resolve)).then(() => switchTenant(id));
    const row = station.rows("tenant")[1];
    row.click();
    row.click();
    await settle();
    const list = station.card.querySelector<HTMLElement>('[data-stage="tenant"] .login-choices')!;
    expect(list.getAttribute("aria-busy")).toBe("true");
    expect(station.rows("tenant").every((button) => button.disabled)).toBe(true);
    release();
    await settle();
    expect(station.log.filter((entry) => entry.startsWith("server:switchTenant"))).toHaveLength(1);
    expect(station.shell.entered?.tenant).toMatchObject({ id: NORD.id });
    expect(list.getAttribute("aria-busy")).toBeNull();
  });

  it("an answer naming another tenant is reconciled: the server is on the requested one, so it is entered without error", async () => {
    const { server, shell, log } = station;
    server.user = { ...USER, name: "Sabine H." };
    server.fault("switchTenant", { after: true, answer: { success: true, data: { tenant: { id: DEMO.id }, role: "admin" } } });
    station.rows("tenant")[1].click();
    await settle();
    expect(station.errorLine()).toBeNull();
    expect(shell.entered).toMatchObject({ tenant: NORD, user: { name: "Sabine H." }, warehouse: KI });
    expect(log).toEqual([`server:switchTenant:${NORD.id}`, "server:meTenant", `server:warehouses:${NORD.id}`, "shell:enter"]);
  });

  it("a refused switch offers the server's tenants again with an error, and the list is usable again", async () => {
    const { server, rt } = station;
    server.memberships = [DEMO, NORD];
    server.fault("switchTenant", { error: new ApiError("Kein Zugriff auf diesen Mandanten.", 403, "TENANT_FORBIDDEN") });
    server.fault("meTenant", { answer: { success: true, data: { user: USER, currentTenant: null, availableTenants: [DEMO] } } });
    station.rows("tenant")[1].click();
    await settle();
    expect(station.stage()).toBe("tenant");
    expect(station.errorLine()).toBe("Der angeforderte Mandant ist nach dem Wechsel nicht autoritativ belegt. Bitte erneut auswählen.");
    expect(texts(station.rows("tenant"))).toEqual([["Quarlon Demo GmbH", "Admin", "wählen"]]);
    expect(station.rows("tenant")[0].disabled).toBe(false);
    expect(rt.session.tenant).toBeNull();
  });

  it("a rejected token during reconciliation ends the session locally", async () => {
    const { server, credentials } = station;
    server.fault("switchTenant", { error: new ApiError("HTTP 500", 500) });
    server.fault("meTenant", { error: unauthorized() });
    station.rows("tenant")[0].click();
    await settle();
    expect(station.stage()).toBe("login");
    expect(credentials.has(KEY_TOKEN)).toBe(false);
    expect(station.errorLine()).toBeNull();
  });

  it("an unreachable server during reconciliation is named in the error line", async () => {
    const { server } = station;
    server.fault("switchTenant", { error: new ApiError("HTTP 500", 500) });
    server.fault("meTenant", { error: new ApiError("Netzwerkfehler: offline", 0, "NETWORK") });
    station.rows("tenant")[0].click();
    await settle();
    expect(station.stage()).toBe("tenant");
    expect(station.errorLine()).toBe("Mandantenkontext nicht autoritativ auflösbar: Netzwerkfehler: offline");
    expect(station.rows("tenant")[0].disabled).toBe(false);
  });

  it("a tenant without id is refused before anything is sent", async () => {
    await pickTenant(station.rt, { name: "ohne ID" });
    expect(station.errorLine()).toBe("Die ausgewählte Tenant-ID ist nicht belegt.");
    expect(station.log).toEqual([]);
  });
});
