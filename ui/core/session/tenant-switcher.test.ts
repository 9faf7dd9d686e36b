// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ApiError } from "../api/error.js";
import { closeAllModals } from "../kit/index.js";
import { createTestStation, DEMO, NORD, settle, toastTexts } from "./session.fixture.js";
import { openTenantSwitcher } from "./tenant-switcher.js";

let station: ReturnType<typeof createTestStation>;

beforeEach(async () => {
  document.body.replaceChildren();
  station = createTestStation();
  await station.enterShell(DEMO.id, "hh");
});
afterEach(() => closeAllModals());

const dialog = () => document.querySelector<HTMLElement>(".modal");
const rows = () => [...document.querySelectorAll<HTMLElement>(".modal .choice-row")];
const rowTexts = () => rows().map((row) => [row.tagName, ...[...row.children].map((part) => part.textContent)]);

describe("tenant switcher", () => {
  it('offers the server\'s fresh list; the current tenant is "aktiv" and cannot be chosen', async () => {
    await openTenantSwitcher(station.rt);
    expect(dialog()?.querySelector(".modal-title")?.textContent).toBe("Mandant wechseln");
    expect(rowTexts()).toEqual([
      ["DIV", "Quarlon Demo GmbH", "Admin", "aktiv"],
      ["BUTTON", "Nordlicht Versand GmbH", "Inhaber", "wechseln"],
    ]);
    expect(station.log).toEqual(["server:meTenant"]);
  });

  it("choosing a tenant runs the tenant change", async () => {
    await openTenantSwitcher(station.rt);
    rows()[1].click();
    await settle();
    expect(dialog()).toBeNull();
    expect(station.log.slice(1)).toEqual([
      "shell:leave:tenant-change:null",
      "shell:quiesce:Mandantenwechsel läuft …",
      `server:switchTenant:${NORD.id}`,
      "reload",
    ]);
  });

  it('"↻ Aktualisieren" reloads the list in place, so a revoked membership disappears', async () => {
    await openTenantSwitcher(station.rt);
    station.server.memberships = [DEMO];
    const refresh = [...dialog()!.querySelectorAll("button")].find((button) => button.textContent === "↻ Aktualisieren")!;
    refresh.click();
    expect(dialog()!.textContent).toContain("Mandanten laden …");
    await settle();
    expect(rowTexts()).toEqual([["DIV", "Quarlon Demo GmbH", "Admin", "aktiv"]]);
  });

  it('an empty list says "Keine weiteren Mandanten verfügbar."', async () => {
    station.server.memberships = [];
    await openTenantSwitcher(station.rt);
    expect(dialog()!.textContent).toContain("Keine weiteren Mandanten verfügbar.");
  });

  it('a failed load shows the error toast "Mandantenliste" and no dialog', async () => {
    station.server.fault("meTenant", { error: new ApiError("HTTP 502", 502) });
    await openTenantSwitcher(station.rt);
    expect(dialog()).toBeNull();
    expect(toastTexts()).toEqual(["Mandantenliste: HTTP 502"]);
  });

  it("a rejected token logs out", async () => {
    station.server.tokenValid = false;
    await openTenantSwitcher(station.rt);
    await settle();
    expect(dialog()).toBeNull();
    expect(station.log).toContain("shell:quiesce:Abmeldung läuft …");
    expect(station.stage()).toBe("login");
  });

  it("does not open while a session transition runs", async () => {
    let release!: () => void;
    const running = station.rt.transitions.run({
      kind: "logout",
      requestLeave: () => true,
      quiesce: () => {},
      work: () => new Promise<void>((r) => (release = r)),
    });
    await settle();
    await openTenantSwitcher(station.rt);
    release();
    await running;
    expect(dialog()).toBeNull();
    expect(station.log).toEqual([]);
  });
});
