// The carrier status in Chromium against the devserver: the header light shows a disruption that
// another station reported, the dialog resolves it and reports a new one (seen at the server), and
// a server without the route shows no light at all.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Response } from "playwright-core";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { demoTenantSession, openPackTisch } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });
let page: Page;
let otherStation: string;

const INCIDENTS_PATH = "/api/tenant/carrier-incidents";

beforeEach(async () => {
  otherStation = await demoTenantSession(station.server);
});

async function reportFromOtherStation(body: Record<string, string>): Promise<void> {
  const response = await fetch(`${station.server.url}${INCIDENTS_PATH}`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${otherStation}` },
    body: JSON.stringify(body),
  });
  expect(response.status).toBe(201);
}

async function serverStatus(): Promise<{ incidents: Array<Record<string, string>>; states: Record<string, string> }> {
  const response = await fetch(`${station.server.url}${INCIDENTS_PATH}`, { headers: { Authorization: `Bearer ${otherStation}` } });
  return (await response.json()).data;
}

/** The page's own status load, answered. */
const statusLoaded = (response: Response) => response.request().method() === "GET" && new URL(response.url()).pathname === INCIDENTS_PATH;
const light = () => page.locator(".carrier-status-button");

describe("carrier status", () => {
  it("the light shows a reported disruption; the dialog resolves it and reports a new one for every station", async () => {
    await reportFromOtherStation({ carrierCode: "gls", state: "down", message: "Portal antwortet nicht", workaround: "Pakajo nehmen" });
    page = await openPackTisch(station);
    await page.waitForSelector(".carrier-status-button:not([hidden])[data-state='down']");
    expect(await light().textContent()).toBe("Versender gestört");
    expect(await light().getAttribute("title")).toBe("Versender gestört");

    await light().click();
    const card = page.locator(".carrier-incident[data-carrier='gls']");
    await card.waitFor();
    expect(await page.locator(".modal-title").textContent()).toBe("Systemstatus der Versender");
    expect(await card.locator(".carrier-incident-state").textContent()).toBe("gestört");
    expect(await card.locator(".carrier-incident-message").textContent()).toBe("Portal antwortet nicht");
    expect(await card.locator(".carrier-incident-workaround").textContent()).toBe("Stattdessen: Pakajo nehmen");
    expect(await layoutProblems(page)).toEqual([]);

    await card.locator("button", { hasText: "Behoben" }).click();
    await page.locator(".toast", { hasText: "GLS: Störung als behoben gemeldet." }).waitFor();
    await page.locator(".carrier-incidents-none", { hasText: "Keine offene Störung gemeldet." }).waitFor();
    await page.waitForSelector(".carrier-status-button[data-state='ok']");
    expect(await light().textContent()).toBe("Versender");
    expect((await serverStatus()).states).toEqual({});

    // The header knows no carriers of its own: the carrier is typed.
    await page.fill(".carrier-report [name='carrierCode']", "DPD");
    await page.selectOption(".carrier-report [name='state']", "degraded");
    await page.fill(".carrier-report [name='message']", "ab");
    await page.click(".carrier-report-submit");
    await page.locator(".carrier-report-problem", { hasText: "Kurz beschreiben, was nicht geht." }).waitFor();

    await page.fill(".carrier-report [name='message']", "  Etiketten kommen langsam  ");
    await page.click(".carrier-report-submit");
    await page.locator(".carrier-incident[data-carrier='dpd']").waitFor();
    expect(await page.inputValue(".carrier-report [name='message']")).toBe("");
    await page.waitForSelector(".carrier-status-button[data-state='degraded']");
    expect(await light().textContent()).toBe("Versender eingeschränkt");
    const atServer = await serverStatus();
    expect(atServer.states).toEqual({ dpd: "degraded" });
    expect(atServer.incidents.find((incident) => incident.carrierCode === "dpd")).toMatchObject({ message: "Etiketten kommen langsam", workaround: "" });
  });

  it("a server without the route hides the light, and its click warns that the status is unknown", async () => {
    await reportFromOtherStation({ carrierCode: "gls", state: "down", message: "Portal antwortet nicht" });
    page = await openPackTisch(station);
    await page.waitForSelector(".carrier-status-button:not([hidden])[data-state='down']");

    // The server is replaced by one that does not know the route.
    const fault = await fetch(`${station.server.url}/__sim/faults`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ method: "GET", path: INCIDENTS_PATH, status: 404 }),
    });
    expect(fault.ok).toBe(true);
    const answered = page.waitForResponse(statusLoaded);
    await light().click();
    expect((await answered).status()).toBe(404);
    const warning = page.locator(".toast-warn", { hasText: "Dieses Quarlon kennt den Systemstatus noch nicht." });
    await warning.waitFor();
    expect(await warning.locator(".toast-title").textContent()).toBe("Systemstatus");
    await light().waitFor({ state: "hidden" });
    expect(await page.locator(".modal").count()).toBe(0);
  });
});
