// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ApiError } from "../api/error.js";
import { closeAllModals } from "../kit/index.js";
import { KEY_2FA, KEY_BASE, KEY_TOKEN } from "../storage/session-store.js";
import { doLogout, LOGOUT_LOCAL_ONLY_MESSAGE, switchTenantInApp } from "./session-changes.js";
import { createTestStation, DEMO, NORD, settle, toastTexts, unauthorized, USER } from "./session.fixture.js";
import { TENANT_BOUND_DEVICE_KEYS } from "./tenant-reset.js";
import { TENANT_SWITCH_SIGNAL_KEY } from "./tenant-switch-signal.js";

let station: ReturnType<typeof createTestStation>;

beforeEach(async () => {
  document.body.replaceChildren();
  station = createTestStation();
  await station.enterShell(DEMO.id, "hh");
  station.shell.route = "inbound";
  for (const key of TENANT_BOUND_DEVICE_KEYS) station.device.set(key, "x");
  station.device.set("wms-print-profiles", "{}");
  station.credentials.set(KEY_2FA, "stale-2fa");
});
afterEach(() => closeAllModals());

const change = {
  logout: () => doLogout(station.rt),
  "tenant change": () => switchTenantInApp(station.rt, NORD),
};

describe("session changes in the shell", () => {
  it.each(Object.entries(change))("a view that refuses to be left keeps %s from starting", async (_name, run) => {
    station.shell.leaveAnswer = Promise.resolve(false);
    await run();
    expect(station.log).toEqual([expect.stringMatching(/^shell:leave:/)]);
    expect(station.rt.session.tenant).toMatchObject({ id: DEMO.id });
    expect(station.credentials.get(KEY_TOKEN)).toBe("session-token");
  });

  it("logout: leave, teardown, server, then the login card; what belongs to the station stays", async () => {
    const { log, credentials, device, rt } = station;
    station.input("password").value = "demo1234";
    await expect(doLogout(rt)).resolves.toMatchObject({ started: true, completed: true });
    expect(log).toEqual(["shell:leave:logout:null", "shell:quiesce:Abmeldung läuft …", "server:signOut", "shell:restore", "shell:hide"]);
    expect(station.stage()).toBe("login");
    expect(station.input("password").value).toBe("");
    expect([...credentials.keys()]).toEqual([KEY_BASE]);
    expect([...device.keys()]).toEqual(["wms-print-profiles"]);
    expect(rt.session).toEqual({ user: null, tenant: null, warehouse: null });
  });

  it("tenant change: leave, teardown, server, then signal, reset and reload in the new tenant", async () => {
    const { log, credentials, device, rt } = station;
    await switchTenantInApp(rt, NORD);
    expect(log).toEqual(["shell:leave:tenant-change:null", "shell:quiesce:Mandantenwechsel läuft …", `server:switchTenant:${NORD.id}`, "reload"]);
    expect(rt.session.tenant).toMatchObject({ id: NORD.id, role: "owner" });
    expect(JSON.parse(device.get(TENANT_SWITCH_SIGNAL_KEY)!)).toMatchObject({ tenantId: NORD.id, sourceId: "this-instance" });
    for (const key of TENANT_BOUND_DEVICE_KEYS) expect(device.has(key)).toBe(false);
    expect(device.has("wms-print-profiles")).toBe(true);
    expect(credentials.get(KEY_TOKEN)).toBe("session-token");
    expect(toastTexts()).toEqual(["Wechsle zu Nordlicht Versand GmbH …"]);
  });

  it("a second change while one runs does nothing", async () => {
    const { server, log, rt } = station;
    let release!: () => void;
    const signOut = server.signOut.bind(server);
    server.signOut = () => new Promise<void>((resolve) => (release = resolve)).then(signOut);
    const first = doLogout(rt);
    await settle();
    await switchTenantInApp(rt, NORD);
    await expect(doLogout(rt)).resolves.toMatchObject({ started: false, reason: "transition-in-progress" });
    release();
    await first;
    expect(log.filter((entry) => entry.startsWith("server:"))).toEqual(["server:signOut"]);
  });
});

describe("a failed session change is reconciled with the server", () => {
  it.each([
    ["an unreachable server", new ApiError("Netzwerkfehler: offline", 0, "NETWORK")],
    ["a server error", new ApiError("HTTP 500", 500)],
    ["a time-out", new ApiError("Zeitüberschreitung", 0, "OUTCOME_UNKNOWN")],
  ])("a sign-out the server does not confirm (%s) still ends the session at the station and says so", async (_case, error) => {
    const { server, log, credentials, rt } = station;
    server.fault("signOut", { error });
    await expect(doLogout(rt)).resolves.toEqual({ started: true, completed: false, recovered: true });
    expect(log).toEqual(["shell:leave:logout:null", "shell:quiesce:Abmeldung läuft …", "server:signOut", "shell:restore", "shell:hide"]);
    expect(station.stage()).toBe("login");
    expect([...credentials.keys()]).toEqual([KEY_BASE]);
    expect(rt.session.user).toBeNull();
    expect(toastTexts()).toEqual([`Abmeldung fehlgeschlagen: ${LOGOUT_LOCAL_ONLY_MESSAGE}`]);
  });

  it("a refused tenant change leaves the session in its tenant with the server's error", async () => {
    const { server, log, rt } = station;
    server.memberships = [DEMO];
    await switchTenantInApp(rt, NORD);
    expect(log.slice(2)).toEqual([
      `server:switchTenant:${NORD.id}`,
      "server:meTenant",
      "shell:restore",
      "events:start",
      expect.stringMatching(/^shell:navigate:inbound:/),
    ]);
    expect(toastTexts()).toEqual(["Mandantenwechsel fehlgeschlagen: Kein Zugriff auf diesen Mandanten. (TENANT_FORBIDDEN)"]);
    expect(rt.session.tenant).toMatchObject({ id: DEMO.id });
  });

  it("a switch whose answer was lost but which the server made is confirmed, signalled and reloaded", async () => {
    const { server, log, device, rt } = station;
    server.fault("switchTenant", { after: true, error: new ApiError("Netzwerkfehler: getrennt", 0, "NETWORK") });
    await switchTenantInApp(rt, NORD);
    expect(log.slice(-1)).toEqual(["reload"]);
    expect(toastTexts()).toEqual(["Mandantenwechsel zu Nordlicht Versand GmbH serverseitig bestätigt …"]);
    expect(rt.session).toMatchObject({ tenant: { id: NORD.id }, warehouse: null });
    expect(JSON.parse(device.get(TENANT_SWITCH_SIGNAL_KEY)!)).toMatchObject({ tenantId: NORD.id });
    for (const key of TENANT_BOUND_DEVICE_KEYS) expect(device.has(key)).toBe(false);
  });

  it.each([
    [
      "an unreachable server",
      new ApiError("Netzwerkfehler: offline", 0, "NETWORK"),
      undefined,
      ["Mandantenwechsel fehlgeschlagen: Sitzungszustand nicht auflösbar"],
    ],
    [
      "an answer without current tenant",
      undefined,
      { success: true, data: { user: USER, currentTenant: null } },
      ["Mandantenwechsel fehlgeschlagen: meTenant lieferte keinen autoritativen Session-/Tenant-Kontext."],
    ],
  ])("%s while reconciling reloads", async (_case, error, answer, toasts) => {
    const { server, rt, log } = station;
    server.fault("switchTenant", { error: new ApiError("HTTP 500", 500) });
    server.fault("meTenant", error ? { error } : { answer });
    await switchTenantInApp(rt, NORD);
    expect(log.at(-1)).toBe("reload");
    expect(toastTexts()).toEqual(toasts);
  });

  it("a sign-out whose token the server already rejects ends the session locally without a warning", async () => {
    const { server, rt, log, credentials } = station;
    server.fault("signOut", { error: unauthorized() });
    await expect(doLogout(rt)).resolves.toMatchObject({ recovered: true });
    expect(log.slice(-2)).toEqual(["shell:restore", "shell:hide"]);
    expect(station.stage()).toBe("login");
    expect([...credentials.keys()]).toEqual([KEY_BASE]);
    expect(toastTexts()).toEqual([]);
  });
});
