// The interrupted pack job in Chromium against the devserver, as a packer meets it after a reload:
// the resume card brings back what was packed, on the right articles even when the order gained a
// line meanwhile; an order shipped, or labelled while the answer was lost, is never resumed into a
// second label.
import { expect, it } from "vitest";
import type { Page } from "playwright-core";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { PACK_SESSION_KEY } from "../../ui/stations/packing/resume/index.js";
import { useStationBrowser } from "../support/browser.js";
import { demoTenantSession, openPackTisch } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

type Json = Record<string, any>;
interface MadeOrder {
  id: string;
  number: string;
}

async function sim(path: string, body?: unknown): Promise<Json> {
  const response = await fetch(`${station.server.url}/__sim/${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  expect(response.ok).toBe(true);
  return (await response.json()).data;
}

const rowOf = (page: Page, sku: string) => page.locator(".pack-line", { has: page.locator(".pack-line-sku", { hasText: sku }) });
const quantityOf = (page: Page, sku: string) => rowOf(page, sku).locator(".pack-line-qty").innerText();

/** Opens a fresh order of HF-10 ×2 and KS-03 ×1, packs one HF-10 by scan and waits until the job is saved with it. */
async function packOneOfTwo(): Promise<{ page: Page; order: MadeOrder }> {
  const order = (await sim("orders/pack-order", {
    lines: [
      { sku: "HF-10", qty: 2 },
      { sku: "KS-03", qty: 1 },
    ],
  })) as MadeOrder;
  const page = await openPackTisch(station);
  await page.fill(".scan-input", order.number);
  await page.press(".scan-input", "Enter");
  await page.waitForSelector(".pack-view .pack-lines .pack-line");
  await page.fill(".pack-scan-input", "HF-10");
  await page.press(".pack-scan-input", "Enter");
  await page.waitForFunction((key) => JSON.parse(localStorage.getItem(key) ?? "null")?.pack?.packed?.includes(1), PACK_SESSION_KEY);
  return { page, order };
}

/** A reload (as after a crash), then the resume card's "▸ Fortsetzen". */
async function reloadAndResume(page: Page): Promise<void> {
  await page.reload();
  await page.locator(".resume-card button", { hasText: "▸ Fortsetzen" }).click();
}

const dims = (page: Page) => page.locator(".material-dim").evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).value));

it("a reload offers the interrupted job; resuming restores 1/2 and the parcel's measured size", async () => {
  const { page, order } = await packOneOfTwo();
  for (const [index, value] of ["310", "220", "120"].entries()) await page.locator(".material-dim").nth(index).fill(value);
  await page.waitForFunction((key) => JSON.parse(localStorage.getItem(key) ?? "null")?.pack?.dims?.heightMm === 120, PACK_SESSION_KEY);
  await page.reload();
  const card = page.locator(".resume-card");
  await card.waitFor();
  expect(await card.locator(".resume-title").innerText()).toBe("⏸ Unterbrochener Pack-Vorgang");
  expect(await card.locator(".resume-summary").innerText()).toBe(`Auftrag ${order.number} — 1 Pos. gepackt (vor 0 min)`);

  await card.locator("button", { hasText: "▸ Fortsetzen" }).click();
  await page.locator(".toast", { hasText: "Pack-Vorgang fortgesetzt." }).waitFor();
  await expect.poll(() => quantityOf(page, "HF-10")).toBe("1/2");
  expect(await quantityOf(page, "KS-03")).toBe("0/1");
  expect(await page.locator(".pack-progress").innerText()).toBe("Fortschritt 1/3 (33%)");
  expect(await dims(page)).toEqual(["310", "220", "120"]);

  // Packing on is saved as before.
  await page.fill(".pack-scan-input", "KS-03");
  await page.press(".pack-scan-input", "Enter");
  await page.waitForFunction((key) => JSON.parse(localStorage.getItem(key) ?? "null")?.pack?.packed?.join() === "1,1", PACK_SESSION_KEY);
});

it("a line added on the server meanwhile takes no count: the counts stay on their articles", async () => {
  const { page, order } = await packOneOfTwo();
  await sim("orders/touch", { ids: [order.id], prependLine: { sku: "KS-03", qty: 4 } });
  await reloadAndResume(page);
  await page.locator(".toast", { hasText: "Pack-Vorgang fortgesetzt." }).waitFor();
  await expect.poll(() => page.locator(".pack-line").count()).toBe(3);
  const quantities = await page.locator(".pack-line .pack-line-qty").allInnerTexts();
  // The new line stands first; by position it would have taken the HF-10 count.
  expect(quantities).toEqual(["0/4", "1/2", "0/1"]);
});

/** Books a label for the order behind the station's back, as a booking whose answer was lost in a crash leaves it. */
async function bookLabelBehindTheStation(order: MadeOrder): Promise<void> {
  const token = await demoTenantSession(station.server);
  const headers = { "content-type": "application/json", authorization: `Bearer ${token}` };
  const accounts = await fetch(`${station.server.url}/api/carrier-credentials?warehouse_id=${HAMBURG_WAREHOUSE_ID}`, { headers });
  const gls = ((await accounts.json()) as Json).data.find((account: Json) => account.carrierCode === "gls");
  const booked = await fetch(`${station.server.url}/api/orders/${order.id}/shipping-labels`, {
    method: "POST",
    headers: { ...headers, "idempotency-key": crypto.randomUUID() },
    body: JSON.stringify({ carrier_code: "gls", credential_id: gls.id, warehouse_id: HAMBURG_WAREHOUSE_ID, weight_kg: 1.2 }),
  });
  expect(booked.status).toBe(201);
}

it.each([
  ["shipped meanwhile", (order: MadeOrder) => sim("orders/touch", { ids: [order.id], ship: true })],
  ["labelled while the answer was lost", bookLabelBehindTheStation],
])("an order %s is not resumed and gets no second label", async (_case, meanwhile) => {
  const { page, order } = await packOneOfTwo();
  await meanwhile(order);
  const bookingsBefore = (await sim(`carriers/bookings?orderId=${order.id}`)).count as number;
  const labelPosts: string[] = [];
  page.on("request", (request) => void (request.method() === "POST" && /-labels$/.test(request.url()) && labelPosts.push(request.url())));

  await reloadAndResume(page);
  await page.locator(".toast", { hasText: `Auftrag ${order.number} bereits versendet — Vorgang verworfen.` }).waitFor();
  await page.locator(".resume-card").waitFor({ state: "hidden" });
  expect(await page.evaluate((key) => localStorage.getItem(key), PACK_SESSION_KEY)).toBeNull();
  expect(await page.locator(".pack-view").count()).toBe(0);
  expect(labelPosts).toEqual([]);
  expect((await sim(`carriers/bookings?orderId=${order.id}`)).count).toBe(bookingsBefore);
});
