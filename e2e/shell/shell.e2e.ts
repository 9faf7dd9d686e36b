// The navigation shell in Chromium, resumed from a real session of the devserver.
import { beforeEach, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { SESSION_TOKEN_KEY, signIn, storeSessionOnFirstLoad, useStationBrowser, type AppServer } from "../support/browser.js";

const PACKER = "packer@demo.quarlon.de";

/**
 * Stands in for the registry's view list so that navigation has views to go between: each view
 * names itself and logs its mounts and teardowns on the window.
 */
const FIXTURE_VIEWS = `
const log = (window.viewLog ??= []);
const view = (id) => ({
  mount(root) {
    log.push("mount " + id);
    const body = document.createElement("p");
    body.className = "fixture-view";
    body.textContent = "Ansicht " + id;
    root.append(body);
    return () => log.push("teardown " + id);
  },
});
export const VIEWS = Object.fromEntries(["orders", "count", "transfer", "transfer-manual", "transfer-refill", "printer"].map((id) => [id, view(id)]));
`;

/** A registry in which no view is built yet, whatever the application lists by now. */
const NO_VIEWS = "export const VIEWS = {};";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });
let server: AppServer;
let context: BrowserContext;
let page: Page;
let consoleWarnings: string[];
beforeEach(async () => {
  ({ server, context, page } = station);
  consoleWarnings = [];
  page.on("console", (message) => {
    if (message.type() === "warning") consoleWarnings.push(message.text());
  });
});

const withStoredSession = (token: string, warehouseId?: string) => storeSessionOnFirstLoad(context, token, warehouseId);

async function withFixtureViews(views = FIXTURE_VIEWS): Promise<void> {
  await page.route(`${server.url}/app/views.js`, (route) => route.fulfill({ status: 200, contentType: "text/javascript; charset=utf-8", body: views }));
}

/** Resumes the packer's session at a station standing in Hamburg: no card stage on the way. */
async function openShell(fragment = ""): Promise<void> {
  await withStoredSession(await signIn(server, PACKER), HAMBURG_WAREHOUSE_ID);
  await page.goto(`${server.url}/${fragment}`);
  await page.waitForSelector(".shell:not([hidden])");
}

const text = (selector: string) => page.textContent(selector);
const loginStage = "#login [data-stage='login']:not([hidden])";
const loginError = "#login .login-error:not([hidden])";
const storedToken = () => page.evaluate((key) => sessionStorage.getItem(key), SESSION_TOKEN_KEY);
const width = async (selector: string) => (await page.locator(selector).boundingBox())!.width;
/** The width once the sidebar's width transition has run. */
const settledWidth = (selector: string) => expect.poll(() => width(selector), { timeout: 2000 });
const viewLog = () => page.evaluate(() => (window as unknown as { viewLog: string[] }).viewLog);

describe("start-up", () => {
  it("shows the login card without a stored session, and says so in the console in browser mode", async () => {
    await page.goto(`${server.url}/`);
    await page.waitForSelector(loginStage);
    expect(await text("#login .login-title")).toBe("Quarlon WMS");
    expect(await text("#login .login-footer")).toBe("Quarlon WMS · Packtisch · Browser-Modus");
    expect(await page.isHidden(loginError)).toBe(true);
    expect(await page.isHidden(".shell")).toBe(true);
    expect(consoleWarnings.some((warning) => warning.includes("Browser-Modus"))).toBe(true);
  });

  it("forgets a token the server rejects", async () => {
    await withStoredSession("abgelaufenes-token");
    await page.goto(`${server.url}/`);
    await page.waitForSelector(loginError);
    expect(await text(loginError)).toBe("Token abgelehnt. Bitte erneut anmelden.");
    expect(await page.isVisible(loginStage)).toBe(true);
    expect(await page.isHidden(".shell")).toBe(true);
    expect(await storedToken()).toBeNull();
  });

  it("mounts the shell's frame for the signed-in packer", async () => {
    await withFixtureViews(NO_VIEWS);
    await openShell();
    expect(await page.isHidden("#login")).toBe(true);
    expect(await text(".tenant-badge")).toBe("Quarlon Demo GmbH ▾");
    expect(await text(".warehouse-badge")).toBe("Hauptlager Hamburg ▾");
    expect(await text(".user-badge")).toBe(PACKER);
    expect(await text(".version-label")).toBe("Browser-Modus");
    expect(await text(".station-chip")).toBe("Station Hauptlager Hamburg · Drucker nicht eingerichtet");
    expect(await page.getAttribute(".realtime-slot", "title")).toBe("Realtime-Verbindung");
    // No view is built yet: the frame stands with an empty content area.
    expect(await text(".content")).toContain("Keine Ansicht verfügbar.");
    await settledWidth(".sidebar").toBe(248);
    expect(await page.isVisible(".mobile-menu-button")).toBe(false);
    expect(await page.$(".titlebar")).toBeNull();
    await page.waitForSelector(".toast-title:text-is('Hinweis')");
  });
});

describe("navigation", () => {
  it("moves between views by sidebar, tabs and station chip, and a reload reopens the view", async () => {
    await withFixtureViews();
    await openShell("#count");
    expect(await text(".topbar-title")).toBe("Inventur");
    expect(await text(".fixture-view")).toBe("Ansicht count");

    await page.click(".nav-item[data-route='transfer']");
    expect(await text(".topbar-title")).toBe("Umlagerung");
    expect(await page.$$eval("[role='tab']", (tabs) => tabs.map((tab) => tab.textContent))).toEqual([
      "Mit Scan (Menge/Charge)",
      "Ohne Scan (Artikel)",
      "Nachschub",
    ]);
    await page.click("[role='tab']:text-is('Nachschub')");
    expect(await page.getAttribute("[role='tab']:text-is('Nachschub')", "aria-selected")).toBe("true");
    expect(await text(".fixture-view")).toBe("Ansicht transfer-refill");
    expect(await text(".nav-item.is-active")).toContain("Umlagerung");
    expect(new URL(page.url()).hash).toBe("#transfer-refill");

    await page.click(".station-chip");
    expect(await text(".topbar-title")).toBe("Drucker");
    expect(await viewLog()).toEqual([
      "mount count",
      "teardown count",
      "mount transfer",
      "teardown transfer",
      "mount transfer-refill",
      "teardown transfer-refill",
      "mount printer",
    ]);

    await page.reload();
    await page.waitForSelector(".fixture-view");
    expect(await text(".fixture-view")).toBe("Ansicht printer");
    expect(await viewLog()).toEqual(["mount printer"]);
  });

  it("opens 'orders' for a fragment that names no view", async () => {
    await withFixtureViews();
    await openShell("#gibt-es-nicht");
    await page.waitForSelector(".fixture-view");
    expect(await text(".fixture-view")).toBe("Ansicht orders");
    expect(new URL(page.url()).hash).toBe("#orders");
  });
});

describe("sidebar", () => {
  it("keeps its collapse across a reload", async () => {
    await withFixtureViews();
    await openShell();
    await page.click(".sidebar-toggle");
    await settledWidth(".sidebar").toBe(60);
    expect(await page.evaluate(() => localStorage.getItem("wms-sidebar-collapsed"))).toBe("1");

    await page.reload();
    await page.waitForSelector(".shell:not([hidden])");
    expect(await page.getAttribute(".sidebar-toggle", "aria-label")).toBe("Menü ausklappen");
    await page.mouse.move(800, 400);
    await settledWidth(".sidebar").toBe(60);
    expect(await page.isHidden(".nav-item .nav-label")).toBe(true);

    await page.click(".sidebar-toggle");
    await settledWidth(".sidebar").toBe(248);
    await page.reload();
    await page.waitForSelector(".shell:not([hidden])");
    await settledWidth(".sidebar").toBe(248);
  });

  it("slides the collapsed navigation over the content only after the pointer has left once", async () => {
    await withFixtureViews();
    await openShell();
    const contentLeft = async () => (await page.locator(".content").boundingBox())!.x;

    await page.click(".sidebar-toggle");
    await settledWidth(".sidebar-panel").toBe(60);
    await page.waitForTimeout(300); // the pointer still rests on the toggle: no overlay
    expect(await width(".sidebar-panel")).toBe(60);

    await page.mouse.move(800, 400);
    await page.mouse.move(30, 300);
    await settledWidth(".sidebar-panel").toBe(248);
    expect(await page.isVisible(".nav-item .nav-label")).toBe(true);
    expect(await contentLeft()).toBe(60); // an overlay: the content stays where it is

    await page.mouse.move(800, 400);
    await settledWidth(".sidebar-panel").toBe(60);
  });
});

describe("narrow window", () => {
  it("offers the mobile station menu instead of the station chip; the journal stays in reach", async () => {
    await page.setViewportSize({ width: 480, height: 800 });
    await openShell();
    await settledWidth(".sidebar").toBe(56);
    expect(await page.isVisible(".station-chip")).toBe(false);
    expect(await page.isVisible(".topbar-subtitle")).toBe(false);
    expect(await page.isVisible(".journal-button")).toBe(true);
    expect(await page.getAttribute(".journal-button", "aria-label")).toBe("Buchungen");

    await page.click(".mobile-menu-button");
    expect(await page.getAttribute(".mobile-menu-button", "aria-label")).toBe("Mobilmenü schließen");
    expect(await text(".mobile-menu-role")).toBe("Rolle: Mitglied");
    expect(await text(".mobile-warehouse")).toBe("Lager wechseln · Hauptlager Hamburg");
    await page.keyboard.press("Escape");
    expect(await page.isHidden(".mobile-menu")).toBe(true);
    expect(await page.evaluate(() => document.activeElement?.className)).toBe("mobile-menu-button");
  });
});

describe("logout", () => {
  it("revokes the session at the server and returns to the login card", async () => {
    await openShell();
    const token = await storedToken();
    await page.click(".logout-button");
    await page.waitForSelector(loginStage);
    expect(await page.isHidden(".shell")).toBe(true);
    expect(await page.isHidden(loginError)).toBe(true);
    expect(await storedToken()).toBeNull();
    const me = await fetch(`${server.url}/api/auth/me-tenant`, { headers: { Authorization: `Bearer ${token}` } });
    expect(me.status).toBe(401);
  });
});
