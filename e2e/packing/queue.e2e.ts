// The pack queue in Chromium against the devserver, as a packer uses it: every open order loaded
// over all pages, deadlines told in words, a scanned number opened without asking the server,
// holds released with a note, rows following events one order at a time, an article scan that
// narrows the list, and the layout of the start view and the pack view at the station sizes.
import { describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { ARTICLES } from "../../devserver/data/catalogue/articles.js";
import { isOrderRecordPackable } from "../../ui/stations/packing/logic/order-shippable.js";
import { toOrderRecord } from "../../ui/stations/packing/logic/order-record.js";
import { ROW_BUFFER, ROW_HEIGHT } from "../../ui/stations/packing/logic/queue-window.js";
import { signIn, useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { openPackTisch, PACKER } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

const sim = (path: string, body: unknown) =>
  fetch(`${station.server.url}/__sim/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) }).then(
    async (response) => {
      if (!response.ok) throw new Error(`${path}: HTTP ${response.status} ${await response.text()}`);
      return (await response.json()).data;
    },
  );

/** Calls the server as the packer, from outside the page (another station, say). */
async function asPacker(path: string, init: RequestInit = {}): Promise<any> {
  const token = await signIn(station.server, PACKER);
  const response = await fetch(`${station.server.url}${path}`, {
    ...init,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}`, ...(init.headers ?? {}) },
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${path}: HTTP ${response.status} ${JSON.stringify(answer)}`);
  return answer.data;
}

/** Every open packable order of the demo tenant as the server lists it. */
async function packableOrders(): Promise<any[]> {
  const rows: any[] = [];
  for (let page = 1; ; page += 1) {
    const data = await asPacker(`/api/orders?status=PENDING&hasShippingAddress=true&perPage=100&page=${page}`);
    rows.push(...data.orders);
    if (data.orders.length < 100) break;
  }
  return rows.filter((row) => isOrderRecordPackable(toOrderRecord(row)!));
}

/** Order list requests of the page, from now on. */
function recordOrderRequests(page: Page): URL[] {
  const seen: URL[] = [];
  page.on("request", (request: Request) => {
    const url = new URL(request.url());
    if (url.pathname === "/api/orders") seen.push(url);
  });
  return seen;
}

const footer = (page: Page) => page.locator(".queue-footer").innerText();
const row = (page: Page, id: string) => page.locator(`.queue-rows [data-order-id="${id}"]`);

async function scan(page: Page, code: string): Promise<void> {
  await page.fill(".scan-input", code);
  await page.press(".scan-input", "Enter");
}

describe("pack queue", () => {
  it("loads 250 open orders over three pages and says so in the footer", async () => {
    await sim("orders/seed", { count: 250, replace: true });
    const expected = (await packableOrders()).length;
    const requests = recordOrderRequests(station.page);
    const page = await openPackTisch(station);
    await page.waitForFunction((n) => document.querySelector(".queue-footer")?.textContent?.includes(`Alle ${n} Aufträge geladen`), expected);
    const pending = requests.filter((url) => url.searchParams.get("status") === "PENDING");
    expect(pending.map((url) => url.searchParams.get("page"))).toEqual(["1", "2", "3"]);
    expect(pending.every((url) => url.searchParams.get("perPage") === "100" && url.searchParams.get("hasShippingAddress") === "true")).toBe(true);
    expect(await footer(page)).toContain("Keine Seiten: Sortierung und Filter gelten immer für den gesamten Bestand.");
    // Only the rows in view plus the buffer are in the page.
    expect(await page.locator(".queue-rows .queue-row").count()).toBeLessThan(30);
    expect(await page.locator('.nav-item[data-route="pack"] .nav-count').innerText()).toBe(String(expected));
  });

  it("shows overdue orders first with their countdown and deadline, and the quick filter counts them", async () => {
    const page = await openPackTisch(station);
    const first = page.locator(".queue-rows .queue-row").first();
    expect(await first.getAttribute("class")).toContain("due-over");
    expect(await first.locator(".queue-due .queue-main").innerText()).toMatch(/^seit (\d+ min|\d+ h( \d+ min)?|\d+ T( \d+ h)?) überfällig$/);
    expect(await first.locator(".queue-due .queue-sub").innerText()).toMatch(/^bis \d\d\.\d\d\.\d\d, \d\d:\d\d$/);
    const overdue = Number(await page.locator('.queue-segment[data-segment="over"] .queue-segment-count').innerText());
    await page.click('.queue-segment[data-segment="over"]');
    await page.waitForSelector('.queue-segment[data-segment="over"].is-active');
    expect(await page.locator(".queue-rows .queue-row:not(.due-over)").count()).toBe(0);
    expect(await page.locator(".queue-count-tag").innerText()).toMatch(new RegExp(`^${overdue}/\\d+ gefiltert$`));
    expect(await footer(page)).toContain(`von ${overdue} Zeilen gezeichnet`);
    // A soon order counts down instead.
    await page.click('.queue-segment[data-segment="soon"]');
    expect(await page.locator(".queue-rows .queue-row .queue-due .queue-main").first().innerText()).toMatch(/^in (\d+ min|\d+ h( \d+ min)?)$/);
  });

  it("opens a scanned order number that is loaded without a search request", async () => {
    const page = await openPackTisch(station);
    const number = await page
      .locator(".queue-rows .queue-row .queue-number")
      .nth(2)
      .evaluate((element) => element.firstChild!.textContent!);
    const requests = recordOrderRequests(page);
    await scan(page, ` ${number.toLowerCase()} `);
    await page.waitForSelector(".pack-view .pack-number");
    expect(await page.locator(".pack-number").innerText()).toContain(`Auftrag ${number}`);
    expect(requests.filter((url) => url.searchParams.has("search"))).toEqual([]);
    // Back to the list: it reopens from the cache without loading it again.
    await page.click(".pack-back");
    await page.waitForSelector(".queue-rows .queue-row");
    expect(requests.filter((url) => url.searchParams.get("status") === "PENDING")).toEqual([]);
  });

  it("marks an order held at another station and releases it with the note in the request", async () => {
    const page = await openPackTisch(station);
    const target = await page.locator(".queue-rows .queue-row").nth(1).getAttribute("data-order-id");
    await asPacker(`/api/orders/${target}/hold`, { method: "POST", body: JSON.stringify({ reasonCode: "KUNDE_RUECKFRAGE", note: "Farbe unklar" }) });
    // The event reloads the holds 1.5 s later: the order leaves "Alle" and shows under "Gesperrt".
    await page.waitForSelector('.queue-segment[data-segment="held"]');
    await expect.poll(() => row(page, target!).count(), { timeout: 15_000 }).toBe(0);
    await page.click('.queue-segment[data-segment="held"]');
    await row(page, target!).click();
    await page.waitForSelector(".modal .release-note");
    expect(await page.locator(".modal-title").innerText()).toMatch(/^Auftrag .+ ist gesperrt$/);
    const release = page.waitForRequest((request) => request.method() === "DELETE" && request.url().endsWith(`/api/orders/${target}/hold`));
    await page.fill(".release-note", "  Kunde will Blau  ");
    await page.keyboard.press("Enter");
    expect((await release).postDataJSON()).toEqual({ note: "Kunde will Blau" });
    await page.waitForSelector(".toast-message >> text=/ist freigegeben/");
    await page.click('.queue-segment[data-segment="all"]');
    await row(page, target!).waitFor();
  });

  it("removes a queued order shipped elsewhere when its event comes, without loading the list again", async () => {
    const page = await openPackTisch(station);
    const target = (await page.locator(".queue-rows .queue-row").first().getAttribute("data-order-id"))!;
    const before = await footer(page);
    const requests = recordOrderRequests(page);
    await sim("orders/touch", { ids: [target], ship: true });
    await expect.poll(() => row(page, target).count(), { timeout: 15_000 }).toBe(0);
    expect(requests.filter((url) => url.searchParams.get("status") === "PENDING")).toEqual([]);
    expect(requests.map((url) => url.searchParams.get("ids"))).toContain(target);
    const loaded = (text: string) => Number(/Alle (\d+) Aufträge geladen/.exec(text)![1]);
    expect(loaded(await footer(page))).toBe(loaded(before) - 1);
  });

  it("keeps the drawn rows on the scroll position through sort and quick filter changes", async () => {
    const page = await openPackTisch(station);
    /** Whether the drawn rows cover the list's box from top to bottom (no blank space in view). */
    const covered = () =>
      page.evaluate(() => {
        const box = document.querySelector(".queue-scroll")!.getBoundingClientRect();
        const rows = [...document.querySelectorAll(".queue-rows .queue-row")].map((row) => row.getBoundingClientRect());
        return rows.some((row) => row.top <= box.top + 1) && rows.some((row) => row.bottom >= box.bottom - 1);
      });
    const scrollTop = () => page.locator(".queue-scroll").evaluate((element) => element.scrollTop);
    await page.locator(".queue-scroll").evaluate((element, top) => (element.scrollTop = top), 60 * ROW_HEIGHT);
    // Drawn from the row 60 less the buffer.
    await page.waitForFunction((top) => document.querySelector<HTMLElement>(".queue-rows")!.style.paddingTop === `${top}px`, (60 - ROW_BUFFER) * ROW_HEIGHT);
    expect(await covered()).toBe(true);
    // A sort keeps the place in the list, and draws the rows there at once.
    await page.selectOption(".queue-sort", "age");
    expect([await scrollTop(), await covered()]).toEqual([60 * ROW_HEIGHT, true]);
    // A quick filter starts at the top.
    await page.click('.queue-segment[data-segment="single"]');
    expect([await scrollTop(), await covered()]).toEqual([0, true]);
  });

  it("narrows the list to the orders of a scanned article and lifts the filter again", async () => {
    const orders = await packableOrders();
    const skuCount = new Map<string, number>();
    for (const order of orders) for (const line of JSON.parse(order.line_items)) skuCount.set(line.sku, (skuCount.get(line.sku) ?? 0) + 1);
    const article = ARTICLES.find((entry) => (skuCount.get(entry.sku) ?? 0) >= 2 && !entry.isSet)!;
    const page = await openPackTisch(station);
    const all = await page.locator(".queue-count-tag").innerText();
    const requests = recordOrderRequests(page);
    await scan(page, article.ean);
    await page.waitForSelector(".article-bar");
    expect(await page.locator(".article-bar").innerText()).toContain(`SKU ${article.sku}`);
    await page.waitForFunction(() => /mit Artikel$/.test(document.querySelector(".queue-count-tag")?.textContent ?? ""));
    const narrowed = requests.find((url) => url.searchParams.has("variantId"))!;
    expect(narrowed.searchParams.get("variantId")).toBe(article.variantId);
    const shown = Number(/^(\d+) mit Artikel$/.exec(await page.locator(".queue-count-tag").innerText())![1]);
    expect(shown).toBeGreaterThanOrEqual(1);
    expect(shown).toBeLessThan(orders.length);
    await page.click(".article-bar-clear");
    await page.waitForFunction((text) => document.querySelector(".queue-count-tag")?.textContent === text, all);
    expect(await page.locator(".article-bar").count()).toBe(0);
  });
});

describe.each([
  { width: 1320, height: 860 },
  { width: 980, height: 640 },
])("layout at $width×$height", (size) => {
  it("keeps the start view with the filter panel and the pack view inside their boxes", async () => {
    await station.page.setViewportSize(size);
    const page = await openPackTisch(station);
    expect(await layoutProblems(page)).toEqual([]);
    await page.click(".queue-filter-toggle");
    expect(await layoutProblems(page)).toEqual([]);
    await page.locator(".queue-rows .queue-row").first().click();
    await page.waitForSelector(".pack-view .pack-checklist");
    expect(await layoutProblems(page)).toEqual([]);
  });
});
