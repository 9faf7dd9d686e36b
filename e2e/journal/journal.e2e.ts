// The booking journal in Chromium against the devserver's demo bookings: grouping by document,
// taking a booking back, the required reason, and what a member may not do.
import { beforeEach, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { DEMO_DOCUMENT_IDS } from "../../devserver/data/journal/journal.js";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { signIn, useStationBrowser, type AppServer } from "../support/browser.js";

const PACKER = "packer@demo.quarlon.de";
const ADMIN = "admin@demo.quarlon.de";
const SESSION_TOKEN_KEY = "qn:session-token";
const STATION_WAREHOUSE_KEY = "wms-pack-warehouse";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });
let server: AppServer;
let context: BrowserContext;
let page: Page;
beforeEach(async () => {
  ({ server, context, page } = station);
  // No view is needed around the journal.
  await page.route(`${server.url}/app/views.js`, (route) =>
    route.fulfill({ status: 200, contentType: "text/javascript; charset=utf-8", body: "export const VIEWS = {};" }),
  );
});

/** Resumes a session in the demo tenant at a station standing in Hamburg and opens the journal. */
async function openJournal(email: string, { waitForList = true } = {}): Promise<void> {
  const token = await signIn(server, email);
  await fetch(`${server.url}/api/auth/switch-tenant`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ tenantId: DEMO_TENANT_ID }),
  });
  await context.addInitScript(
    ({ tokenKey, token, warehouseKey, warehouseId }) => {
      if (sessionStorage.getItem("e2e:seeded")) return;
      sessionStorage.setItem("e2e:seeded", "1");
      sessionStorage.setItem(tokenKey, token);
      localStorage.setItem(warehouseKey, warehouseId);
    },
    { tokenKey: SESSION_TOKEN_KEY, token, warehouseKey: STATION_WAREHOUSE_KEY, warehouseId: HAMBURG_WAREHOUSE_ID },
  );
  await page.goto(`${server.url}/`);
  await page.waitForSelector(".shell:not([hidden])");
  await page.click(".journal-button");
  if (waitForList) await page.waitForSelector(".journal-list .journal-row, .journal-list .empty-state");
}

const row = (documentId: string) => page.locator(`.journal-row[data-key="doc:${documentId}"]`);
const showAll = () => page.uncheck(".journal-mine input");

describe("booking journal", () => {
  it("groups the movements of one document into one row", async () => {
    await openJournal(PACKER);
    expect(await page.textContent(".modal-title")).toBe("Zuletzt gebucht");
    const transfer = row(DEMO_DOCUMENT_IDS.transfer);
    expect(await transfer.locator(".journal-line").count()).toBe(3);
    expect(await transfer.locator(".journal-head").textContent()).toContain("UmlagerungUM-2027-0153");
    expect(await transfer.locator(".journal-line").first().textContent()).toContain("R-01-01 → A-02-01");
    // Only the packer's own bookings while "Nur meine" is ticked.
    expect(await row(DEMO_DOCUMENT_IDS.receipt).count()).toBe(0);
    await showAll();
    expect(await row(DEMO_DOCUMENT_IDS.receipt).count()).toBe(1);
  });

  it("hides Rückgängig from a member and says who may take bookings back", async () => {
    await openJournal(PACKER);
    await showAll();
    expect(await page.locator(".journal-reverse").count()).toBe(0);
    expect(await page.textContent(".journal-hint")).toBe("Zurücknehmen kann nur ein Inhaber oder Admin. Fehlbuchung? Bitte als Problem melden.");
  });

  it("refuses an empty reason, then takes the booking back and shows it as zurückgenommen", async () => {
    await openJournal(ADMIN);
    await showAll();
    await row(DEMO_DOCUMENT_IDS.transfer).locator(".journal-reverse").click();
    await page.waitForSelector(".reverse-dialog");
    expect(await page.textContent(".reverse-dialog p")).toBe("Umlagerung UM-2027-0153 — 3 Positionen");

    await page.click(".modal-foot button:text-is('Zurücknehmen')");
    await page.waitForSelector(".reverse-dialog .field-error:text-is('Bitte einen Grund angeben.')");
    expect(await page.getAttribute(".reverse-reason", "aria-invalid")).toBe("true");
    expect(await page.isVisible(".reverse-dialog")).toBe(true);

    // Enter in the field books like the button.
    await page.fill(".reverse-reason", "falscher Zielplatz gescannt");
    await page.press(".reverse-reason", "Enter");
    await page.waitForSelector(".toast-message:text-is('Umlagerung UM-2027-0153 zurückgenommen.')");
    await page.waitForSelector(".reverse-dialog", { state: "detached" });

    await expect.poll(() => row(DEMO_DOCUMENT_IDS.transfer).locator(".badge").allTextContents()).toEqual(["zurückgenommen"]);
    expect(await row(DEMO_DOCUMENT_IDS.transfer).locator(".journal-reverse").count()).toBe(0);
    const counter = page.locator(".journal-row").first();
    expect(await counter.locator(".journal-head").textContent()).toContain("ST-UM-2027-0153");
    expect(await counter.locator(".badge").allTextContents()).toEqual(["Storno"]);
    expect(await counter.locator(".journal-note").textContent()).toBe("falscher Zielplatz gescannt");
  });
});

describe("booking journal against a faulty server", () => {
  const addFault = (fault: Record<string, unknown>) =>
    fetch(`${server.url}/__sim/faults`, { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify(fault) });
  const listText = () => page.textContent(".journal-list");

  it.each([
    ["cut-off JSON", { raw: '{"success":true,"data":{"entries":[' }],
    ["an array", { raw: "[]" }],
    ["an empty body", { raw: "" }],
    ["an HTML page with 200", { raw: "<!doctype html><title>Anmeldung WLAN</title>", contentType: "text/html" }],
    ["an envelope without entries", { raw: '{"success":true,"data":{}}' }],
  ])("shows %s as an unreadable answer, never as an empty journal", async (_case, fault) => {
    await addFault({ method: "GET", path: "/api/inventory/journal", ...fault });
    await openJournal(PACKER);
    expect(await listText()).toContain("Journal nicht abrufbar: Antwort des Servers nicht lesbar");
    expect(await listText()).not.toContain("Noch keine Buchungen.");
  });

  it('ends "Buchungen laden …" with a German time-out when the server stalls (read limit 20 s)', async () => {
    await addFault({ method: "GET", path: "/api/inventory/journal", delayMs: 60_000 });
    await openJournal(PACKER, { waitForList: false });
    expect(await listText()).toContain("Buchungen laden …");
    await page.waitForSelector(".journal-list .empty-state", { timeout: 30_000 });
    expect(await listText()).toContain("Journal nicht abrufbar: Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet");
  }, 45_000);
});
