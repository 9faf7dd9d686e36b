// "⚠ Problem melden" in the pack view in Chromium against the devserver, as a packer uses it: a
// foreign code turns the button red, two clicks file the issue with a photo, and the devserver
// holds the issue and the photo's bytes. A lost answer followed by "Melden" again gives one issue.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { demoTenantSession, openPackTisch } from "./pack-station.js";

const ORDER_NUMBER = "#1042"; // one line "KS-03"
const FOREIGN_CODE = "XYZ-FREMD-77";
// A real 1 × 1 PNG.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");
const SIZES = [
  { width: 1320, height: 860 },
  { width: 560, height: 700 },
];

const station = useStationBrowser({ viewport: SIZES[0] });
let page: Page;

beforeEach(async () => {
  page = await openPackTisch(station);
});

type Json = Record<string, any>;

/** Reads the devserver as a packer of the demo tenant (a session of its own, not the page's). */
async function serverGet(path: string): Promise<{ status: number; data: Json; bytes: Buffer }> {
  const token = await demoTenantSession(station.server);
  const response = await fetch(`${station.server.url}${path}`, { headers: { Authorization: `Bearer ${token}` } });
  const bytes = Buffer.from(await response.arrayBuffer());
  const json = response.headers.get("content-type")?.includes("application/json") ? JSON.parse(bytes.toString("utf8")) : {};
  return { status: response.status, data: json.data, bytes };
}

async function sim(method: string, path: string, body?: unknown): Promise<void> {
  const response = await fetch(`${station.server.url}/__sim/${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  expect(response.ok).toBe(true);
}

async function openOrder(number: string): Promise<void> {
  await page.fill(".queue-search", number);
  await page
    .locator(".queue-row", { has: page.locator(".queue-number", { hasText: number }) })
    .first()
    .click();
  await page.waitForSelector(".pack-scan-input:not([disabled])");
}

/** The layout check at both sizes with the dialog alone on the page: the pack view has its own. */
async function dialogLayoutProblems(): Promise<string[]> {
  const problems: string[] = [];
  await page.evaluate(() => document.querySelector<HTMLElement>(".pack-view")!.style.setProperty("display", "none"));
  for (const size of SIZES) {
    await page.setViewportSize(size);
    problems.push(...(await layoutProblems(page)).map((problem) => `${size.width}×${size.height}: ${problem}`));
  }
  await page.setViewportSize(SIZES[0]);
  await page.evaluate(() => document.querySelector<HTMLElement>(".pack-view")!.style.removeProperty("display"));
  return problems;
}

const dialogButton = (text: string) => page.locator(".modal-foot button", { hasText: text });
const isCreate = (method: string, url: string) => method === "POST" && new URL(url).pathname === "/api/tenant/issues";

describe("pack problem report", () => {
  it("after a foreign code the red button files an issue with a photo in two clicks; the devserver holds its bytes", async () => {
    await openOrder(ORDER_NUMBER);
    await page.fill(".pack-scan-input", FOREIGN_CODE);
    await page.press(".pack-scan-input", "Enter");
    const red = page.locator(".pack-problem.is-alert");
    await red.waitFor();
    expect(await red.getAttribute("title")).toBe(`Abweichung „${FOREIGN_CODE}“ als Problem melden`);

    await red.click();
    await page.waitForSelector(".problem-dialog");
    expect(await page.textContent(".modal-title")).toBe(`⚠ Problem melden — Auftrag ${ORDER_NUMBER}`);
    expect(await page.inputValue(".problem-code")).toBe(FOREIGN_CODE);
    expect(await page.inputValue(".problem-kind")).toBe("wrong-item");
    await page.setInputFiles(".photo-files", { name: "falscher-artikel.png", mimeType: "image/png", buffer: PNG });
    await page.waitForSelector(".photo-item img.photo-thumb");
    expect(await dialogLayoutProblems()).toEqual([]);

    const created = page.waitForResponse((response) => isCreate(response.request().method(), response.url()));
    const attached = page.waitForResponse((response) => response.request().method() === "POST" && response.url().endsWith("/attachments"));
    await dialogButton("Melden").click();
    expect((await created).status()).toBe(201);
    expect((await attached).status()).toBe(201);
    await page.waitForSelector(".toast-message >> text=Problem gemeldet mit 1 Foto(s)");
    expect(await page.locator(".modal").count()).toBe(0);
    await page.locator(".pack-problem:not(.is-alert)").waitFor();

    const { data } = await serverGet("/api/tenant/issues");
    expect(data.issues).toHaveLength(1);
    const [issue] = data.issues;
    expect(issue).toMatchObject({
      category: "FALSCHES_PRODUKT",
      severity: "MEDIUM",
      title: `Falsches Produkt am Packtisch — Auftrag ${ORDER_NUMBER}`,
      attachmentCount: 1,
    });
    expect(issue.description).toContain(`Gescannt/Betroffen: ${FOREIGN_CODE}.`);
    const { data: list } = await serverGet(`/api/tenant/issues/${issue.id}/attachments`);
    expect(list.attachments).toMatchObject([{ fileName: "falscher-artikel.png", mimeType: "image/png", fileSize: PNG.length }]);
    const photo = await serverGet(`/api/tenant/issues/${issue.id}/attachments/${list.attachments[0].id}`);
    expect(photo.bytes.equals(PNG)).toBe(true);
  });

  it("a lost answer to the issue post followed by Melden again gives one issue", async () => {
    await openOrder(ORDER_NUMBER);
    await page.click(".pack-problem");
    await page.waitForSelector(".problem-dialog");
    await page.selectOption(".problem-kind", "short");
    await page.fill(".problem-note", "Kauknochen fehlt im Fach");
    // The server creates the issue, but its answer never arrives (also not to a resend of the engine).
    await sim("POST", "faults", { method: "POST", path: "/api/tenant/issues", drop: true, after: true });
    const lost = page.waitForEvent("requestfailed", (request) => isCreate(request.method(), request.url()));
    await page.press(".problem-note", "Enter");
    await lost;
    await page.waitForSelector(".toast-error >> text=Ob das Problem angelegt wurde, ist unbekannt.");
    expect(await page.locator(".problem-note").getAttribute("readonly")).not.toBeNull();
    expect((await serverGet("/api/tenant/issues")).data.issues).toHaveLength(1);

    await sim("DELETE", "faults");
    const answered = page.waitForResponse((response) => isCreate(response.request().method(), response.url()));
    await dialogButton("Melden").click();
    const answer = await answered;
    expect(answer.status()).toBe(201);
    expect(await answer.headerValue("idempotent-replayed")).toBe("true");
    await page.waitForSelector(".toast-message >> text=Problem gemeldet");
    const { data } = await serverGet("/api/tenant/issues");
    expect(data.issues).toHaveLength(1);
    expect(data.issues[0]).toMatchObject({ category: "FEHLT", title: `Position fehlt am Packtisch — Auftrag ${ORDER_NUMBER}` });
    expect(data.issues[0].description).toContain("Kauknochen fehlt im Fach");
  });
});
