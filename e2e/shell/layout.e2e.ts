// Every view and dialog at the window sizes of the stations (1320×860) and the narrowest
// supported one (980×640) goes through the layout check: nothing overflows, every character has
// a shipped font, every control a label. A new view or dialog gets it by adding one entry below.
import { beforeEach, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { DEMO_DOCUMENT_IDS } from "../../devserver/data/journal/journal.js";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { signIn, useStationBrowser, type AppServer } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";

const PACKER = "packer@demo.quarlon.de";
const ADMIN = "admin@demo.quarlon.de";
const SIZES = [
  { width: 1320, height: 860 },
  { width: 980, height: 640 },
];

const station = useStationBrowser();
let server: AppServer;
let context: BrowserContext;
let page: Page;
beforeEach(async () => {
  ({ server, context, page } = station);
});

/** Resumes a session of `email` in the demo tenant at a station in Hamburg and opens `route`. */
async function openShell(email: string, route = ""): Promise<void> {
  const token = await signIn(server, email);
  await fetch(`${server.url}/api/auth/switch-tenant`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ tenantId: DEMO_TENANT_ID }),
  });
  await context.addInitScript(
    ({ token, warehouseId }) => {
      if (sessionStorage.getItem("e2e:seeded")) return;
      sessionStorage.setItem("e2e:seeded", "1");
      sessionStorage.setItem("qn:session-token", token);
      localStorage.setItem("wms-pack-warehouse", warehouseId);
    },
    { token, warehouseId: HAMBURG_WAREHOUSE_ID },
  );
  await page.goto(`${server.url}/${route ? `#${route}` : ""}`);
  await page.waitForSelector(".shell:not([hidden])");
}

async function openJournal(email: string): Promise<void> {
  await openShell(email, "printer");
  await page.click(".journal-button");
  await page.waitForSelector(".journal-list .journal-row");
}

interface Screen {
  name: string;
  open(): Promise<void>;
}

const SCREENS: Screen[] = [
  {
    name: "sign-in card",
    async open() {
      await page.goto(`${server.url}/`);
      await page.waitForSelector("#login [data-stage='login']:not([hidden])");
    },
  },
  {
    name: "sign-in card with its fields marked",
    async open() {
      await page.goto(`${server.url}/`);
      await page.fill("#login input[name='baseUrl']", "");
      await page.click("#login button:text-is('Anmelden')");
      await page.waitForSelector("#login .field-error");
    },
  },
  {
    name: "tenant stage",
    async open() {
      await page.goto(`${server.url}/`);
      await page.fill("#login input[name='email']", ADMIN);
      await page.fill("#login input[name='password']", "demo1234");
      await page.click("#login button:text-is('Anmelden')");
      await page.waitForSelector("#login [data-stage='tenant']:not([hidden])");
    },
  },
  {
    name: "Drucker",
    async open() {
      await openShell(PACKER, "printer");
      await page.waitForSelector(".profile-card");
    },
  },
  {
    name: "Waage",
    async open() {
      await openShell(PACKER, "scale");
      await page.waitForSelector(".scale-card-area");
    },
  },
  { name: "journal", open: () => openJournal(PACKER) },
  {
    name: "take-back dialog with its reason marked",
    async open() {
      await openJournal(ADMIN);
      await page.uncheck(".journal-mine input");
      await page.locator(`.journal-row[data-key="doc:${DEMO_DOCUMENT_IDS.transfer}"] .journal-reverse`).click();
      await page.click(".modal-foot button:text-is('Zurücknehmen')");
      await page.waitForSelector(".reverse-dialog .field-error");
    },
  },
  {
    name: "tenant switcher",
    async open() {
      await openShell(ADMIN, "printer");
      await page.click(".tenant-badge");
      await page.waitForSelector(".modal .choice-row");
    },
  },
  {
    name: "warehouse switcher",
    async open() {
      await openShell(ADMIN, "printer");
      await page.click(".warehouse-badge");
      await page.waitForSelector(".modal .modal-title:text-is('Lager wechseln')");
    },
  },
];

describe.each(SIZES)("layout at $width×$height", (size) => {
  it.each(SCREENS)("$name", async (screen) => {
    await page.setViewportSize(size);
    await screen.open();
    expect(await layoutProblems(page)).toEqual([]);
  });
});
