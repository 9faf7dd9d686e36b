// Sign-in, tenant and warehouse choice, resume, tenant switch and logout in Chromium against the
// devserver: the station application as served, in browser mode.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { DEMO_TOTP_SECRET, totp } from "../../devserver/auth/totp.js";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { useStationBrowser, type AppServer } from "../support/browser.js";

const PACKER = "packer@demo.quarlon.de";
const ADMIN = "admin@demo.quarlon.de";
const LEAD = "leitung@demo.quarlon.de";
const PASSWORD = "demo1234";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });
let server: AppServer;
let page: Page;
beforeEach(async () => {
  ({ server, page } = station);
});

const text = (selector: string) => page.textContent(selector);
const stage = (name: string) => `#login [data-stage='${name}']:not([hidden])`;
const errorLine = () => page.locator("#login .login-error:not([hidden])").textContent();
const localValue = (key: string) => page.evaluate((name) => localStorage.getItem(name), key);
const tabValue = (key: string) => page.evaluate((name) => sessionStorage.getItem(name), key);

async function openCard(): Promise<void> {
  await page.goto(`${server.url}/`);
  await page.waitForSelector(stage("login"));
}

async function signInOnCard(email: string, password = PASSWORD): Promise<void> {
  await page.fill("#login input[name='email']", email);
  await page.fill("#login input[name='password']", password);
  await page.click("#login button:text-is('Anmelden')");
}

async function choose(stageName: "tenant" | "warehouse", label: string): Promise<void> {
  await page.click(`${stage(stageName)} .choice-row:has(.choice-row-label:text-is('${label}'))`);
}

const rowTexts = (stageName: string) =>
  page.$$eval(`${stage(stageName)} .choice-row`, (rows) => rows.map((row) => [...row.children].map((part) => part.textContent)));

/** Sign-in attempts from this machine's address, as the card makes them, without the card. */
async function failedSignIns(count: number, email: string): Promise<void> {
  for (let i = 0; i < count; i++) {
    await fetch(`${server.url}/api/auth/sign-in/email`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email, password: "falsch" }),
    });
  }
}

async function shellShown(): Promise<void> {
  await page.waitForSelector(".shell:not([hidden])");
  expect(await page.isHidden("#login")).toBe(true);
}

describe("sign-in", () => {
  it("signs the packer in with the password and asks for the station's warehouse", async () => {
    await openCard();
    expect(await page.inputValue("#login input[name='baseUrl']")).toBe(server.url);
    expect(await text("#login .login-footer")).toBe("Quarlon WMS · Packtisch · Browser-Modus");
    await signInOnCard(PACKER);
    await page.waitForSelector(stage("warehouse"));
    expect(await rowTexts("warehouse")).toEqual([
      ["Hauptlager Hamburg", "wählen"],
      ["Außenlager Leipzig", "wählen"],
    ]);
    await choose("warehouse", "Außenlager Leipzig");
    await shellShown();
    expect(await text(".tenant-badge")).toBe("Quarlon Demo GmbH ▾");
    expect(await text(".warehouse-badge")).toBe("Außenlager Leipzig ▾");
    expect(await localValue("wms-pack-warehouse")).toBe(LEIPZIG_WAREHOUSE_ID);
    expect(await tabValue("qn:api-base-url")).toBe(server.url);
  });

  it("asks for the second factor and enters the lead's only tenant without asking", async () => {
    await openCard();
    await signInOnCard(LEAD);
    await page.waitForSelector(stage("twofa"));
    expect(await text(`${stage("twofa")} .login-hint`)).toBe("Zwei-Faktor-Authentifizierung aktiv. Code aus deiner App eingeben.");
    await page.fill("#login input[name='code']", totp(DEMO_TOTP_SECRET, Date.now()));
    await page.click("#login button:text-is('Bestätigen')");
    await page.waitForSelector(stage("warehouse"));
    await choose("warehouse", "Hauptlager Hamburg");
    await shellShown();
    expect(await text(".tenant-badge")).toBe("Quarlon Demo GmbH ▾");
    expect(await text(".user-badge")).toBe(LEAD);
  });

  it("lets the admin choose the tenant; a tenant with one warehouse needs no warehouse choice", async () => {
    await openCard();
    await signInOnCard(ADMIN);
    await page.waitForSelector(stage("tenant"));
    expect(await rowTexts("tenant")).toEqual([
      ["Quarlon Demo GmbH", "Admin", "wählen"],
      ["Nordlicht Versand GmbH", "Inhaber", "wählen"],
    ]);
    await choose("tenant", "Nordlicht Versand GmbH");
    await shellShown();
    expect(await text(".tenant-badge")).toBe("Nordlicht Versand GmbH ▾");
    expect(await text(".warehouse-badge")).toBe("Zentrallager Kiel ▾");
    expect(await localValue("wms-pack-warehouse")).toBe(KIEL_WAREHOUSE_ID);
  });

  it("shows a locked account on the card", async () => {
    await failedSignIns(4, PACKER);
    await openCard();
    await signInOnCard(PACKER, "immer-noch-falsch");
    await page.waitForSelector("#login .login-error:not([hidden])");
    expect(await errorLine()).toBe("Konto gesperrt (zu viele Fehlversuche). (ACCOUNT_LOCKED)");
    expect(await page.isVisible(stage("login"))).toBe(true);
    expect(await text("#login button[type='submit']")).toBe("Anmelden");
  });

  it("shows too many attempts from this station on the card", async () => {
    await failedSignIns(10, "unbekannt@demo.quarlon.de");
    await openCard();
    await signInOnCard(PACKER);
    await page.waitForSelector("#login .login-error:not([hidden])");
    expect(await errorLine()).toBe("Zu viele Versuche — bitte kurz warten. (RATE_LIMITED)");
  });
});

describe("the session after sign-in", () => {
  async function signedInAsAdminInDemo(): Promise<void> {
    await openCard();
    await signInOnCard(ADMIN);
    await choose("tenant", "Quarlon Demo GmbH");
    await choose("warehouse", "Hauptlager Hamburg");
    await shellShown();
  }

  it("a reload resumes the session in its tenant and warehouse", async () => {
    await signedInAsAdminInDemo();
    await page.reload();
    await shellShown();
    expect(await text(".tenant-badge")).toBe("Quarlon Demo GmbH ▾");
    expect(await text(".warehouse-badge")).toBe("Hauptlager Hamburg ▾");
    expect(await localValue("wms-pack-warehouse")).toBe(HAMBURG_WAREHOUSE_ID);
  });

  it("switches the tenant: the application reloads into the new tenant with the same token", async () => {
    await signedInAsAdminInDemo();
    const token = await tabValue("qn:session-token");
    await page.click(".tenant-badge");
    await page.waitForSelector(".modal .modal-title:text-is('Mandant wechseln')");
    expect(await page.$$eval(".modal .choice-row", (rows) => rows.map((row) => [...row.children].map((part) => part.textContent)))).toEqual([
      ["Quarlon Demo GmbH", "Admin", "aktiv"],
      ["Nordlicht Versand GmbH", "Inhaber", "wechseln"],
    ]);
    await Promise.all([page.waitForEvent("load"), page.click(".modal .choice-row:has-text('Nordlicht Versand GmbH')")]);
    await shellShown();
    expect(await text(".tenant-badge")).toBe("Nordlicht Versand GmbH ▾");
    expect(await text(".warehouse-badge")).toBe("Zentrallager Kiel ▾");
    expect(await tabValue("qn:session-token")).toBe(token);
    expect(JSON.parse((await localValue("wms:tenant-switch-signal"))!)).toMatchObject({ version: 1, tenantId: expect.any(String) });
  });

  it("logout returns to the login card; the server address stays, the token and warehouse go", async () => {
    await signedInAsAdminInDemo();
    await page.click(".logout-button");
    await page.waitForSelector(stage("login"));
    expect(await page.isHidden(".shell")).toBe(true);
    expect(await page.inputValue("#login input[name='password']")).toBe("");
    expect(await tabValue("qn:session-token")).toBeNull();
    expect(await tabValue("qn:api-base-url")).toBe(server.url);
    expect(await localValue("wms-pack-warehouse")).toBeNull();

    await page.reload();
    await page.waitForSelector(stage("login"));
    expect(await page.isHidden(".shell")).toBe(true);
  });

  it("a sign-out the server never answers still ends the session at the station, says so, and a reload does not resume it", async () => {
    await signedInAsAdminInDemo();
    await fetch(`${server.url}/__sim/faults`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ method: "POST", path: "/api/auth/sign-out", drop: true }),
    });
    await page.click(".logout-button");
    await page.waitForSelector(stage("login"));
    expect(await page.textContent(".toast-error")).toContain("Der Server hat die Abmeldung nicht bestätigt – die Sitzung kann dort noch bestehen.");
    expect(await tabValue("qn:session-token")).toBeNull();
    await page.reload();
    await page.waitForSelector(stage("login"));
    expect(await page.isHidden(".shell")).toBe(true);
  });

  it("the server address changed on the card ends the stored session: a reload does not resume it at the new address", async () => {
    await signedInAsAdminInDemo();
    const token = await tabValue("qn:session-token");
    await page.evaluate(() => {
      sessionStorage.setItem("qn:api-base-url", "http://127.0.0.1:9");
    });
    await page.reload();
    await page.waitForSelector(stage("login"));
    expect(await page.isHidden(".shell")).toBe(true);
    expect(await tabValue("qn:session-token")).toBeNull();
    expect(token).not.toBeNull();
  });
});
