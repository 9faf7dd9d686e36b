// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { ApiError } from "../api/error.js";
import { KEY_BASE, KEY_TOKEN } from "../storage/session-store.js";
import { assertBoundMutationTenant } from "./proofs.js";
import { createTestStation, DEMO, NORD, settle, toastTexts, unauthorized, USER } from "./session.fixture.js";
import { handleTenantBoundaryFailure, handleTenantSwitchSignal } from "./tenant-boundary.js";
import { TENANT_SWITCH_SIGNAL_KEY } from "./tenant-switch-signal.js";

let station: ReturnType<typeof createTestStation>;

beforeEach(async () => {
  document.body.replaceChildren();
  station = createTestStation();
  await station.enterShell(DEMO.id, "hh");
});

const meTenantOn = (tenant: Record<string, unknown>) => ({ success: true, data: { user: USER, currentTenant: tenant, availableTenants: [DEMO, NORD] } });

function driftError(): unknown {
  try {
    assertBoundMutationTenant(meTenantOn(NORD), DEMO.id);
  } catch (error) {
    return error;
  }
  throw new Error("expected drift");
}

describe("handleTenantBoundaryFailure", () => {
  it("adopts the tenant the drift names and reloads; several failing views trigger one reset", async () => {
    const { rt, log, device } = station;
    device.set("wms-pack-session", "{}");
    await Promise.all([handleTenantBoundaryFailure(rt, driftError()), handleTenantBoundaryFailure(rt, driftError())]);
    expect(log).toEqual(["shell:quiesce:Sitzungskontext wird autoritativ neu initialisiert …", "reload"]);
    expect(rt.session).toMatchObject({ tenant: NORD, warehouse: null });
    expect(device.has("wms-pack-session")).toBe(false);
    expect(toastTexts()).toEqual(["Mandantenkontext hat sich geändert; App wird sicher neu initialisiert …"]);
  });

  it("reads the tenant from the view's meTenant answer when the error does not carry it", async () => {
    const { rt } = station;
    await handleTenantBoundaryFailure(rt, new Error("drift?"), meTenantOn(NORD));
    expect(rt.session.tenant).toBe(NORD);
    expect(station.log.at(-1)).toBe("reload");
  });

  it("reloads without adopting anything when nothing is proven", async () => {
    const { rt } = station;
    await handleTenantBoundaryFailure(rt, new Error("kaputt"), { success: true, data: {} });
    expect(station.log).toEqual([expect.stringMatching(/^shell:quiesce/), "reload"]);
    expect(toastTexts()).toEqual([]);
  });

  it("a rejected token ends the session locally", async () => {
    const { rt, credentials } = station;
    await handleTenantBoundaryFailure(rt, unauthorized());
    expect(station.stage()).toBe("login");
    expect([...credentials.keys()]).toEqual([KEY_BASE]);
    expect(rt.boundaryHandling).toBe(false);
  });
});

describe("tenant-switch signal of another instance", () => {
  const signal = (fields: Record<string, unknown> = {}) =>
    JSON.stringify({ version: 1, tenantId: NORD.id, sourceId: "other-window", emittedAt: "2025-03-03T09:00:00.000Z", ...fields });

  function storageChange(key: string, newValue: string | null): void {
    station.deviceEvents.dispatchEvent(Object.assign(new Event("storage"), { key, newValue, storageArea: null }));
  }

  it("asks the server and reloads into the tenant it proves", async () => {
    station.server.current = NORD.id;
    await handleTenantSwitchSignal(station.rt, TENANT_SWITCH_SIGNAL_KEY, signal());
    expect(station.log).toEqual(["shell:quiesce:Mandantenwechsel in einer anderen Ansicht erkannt …", "server:meTenant", "reload"]);
    expect(station.rt.session.tenant).toBe(NORD);
    expect(toastTexts()).toEqual(["Mandantenwechsel in einer anderen Ansicht bestätigt; App wird neu initialisiert …"]);
  });

  it.each([
    ["its own signal", TENANT_SWITCH_SIGNAL_KEY, signal({ sourceId: "this-instance" })],
    ["a signal of another version", TENANT_SWITCH_SIGNAL_KEY, signal({ version: 2 })],
    ["a blank tenant", TENANT_SWITCH_SIGNAL_KEY, signal({ tenantId: " " })],
    ["no JSON", TENANT_SWITCH_SIGNAL_KEY, "{"],
    ["another key", "wms-pack-warehouse", signal()],
  ])("ignores %s", async (_case, key, value) => {
    await handleTenantSwitchSignal(station.rt, key, value);
    expect(station.log).toEqual([]);
  });

  it.each([
    ["a rejected token ends the session locally", unauthorized(), ["shell:restore", "shell:hide"]],
    ["any other failure reloads", new ApiError("HTTP 502", 502), ["reload"]],
  ])("%s", async (_case, error, tail) => {
    station.server.fault("meTenant", { error });
    await handleTenantSwitchSignal(station.rt, TENANT_SWITCH_SIGNAL_KEY, signal());
    expect(station.log.slice(2)).toEqual(tail);
  });

  it("is wired at start-up to changes other instances make in the DeviceStore", async () => {
    await station.controller.start({ isDesktopHost: true, startScanner: () => {} });
    station.log.length = 0;
    storageChange(TENANT_SWITCH_SIGNAL_KEY, signal());
    await settle();
    expect(station.log).toContain("reload");
    expect(station.credentials.get(KEY_TOKEN)).toBe("session-token");
  });
});
