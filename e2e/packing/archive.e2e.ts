// The shipped-orders archive "Aufträge" in Chromium as a packer uses it: today's shipments with
// their tiles (yesterday's order with a note of today stays out, no "Summe" for a packer), the
// article filter narrowing the list, an order opened read-only with its stored label reprinted,
// and "‹ Zurück" back to the same page and filter. Nothing here books, so the file signs in once
// and keeps the seeded server.
import { beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { SHIPPED_TODAY_FIRST_NO, SHIPPED_TODAY_MARKER_SKU } from "../../devserver/data/orders/shipped-today.js";
import { demoId } from "../../devserver/data/ids.js";
import type { OrderRecord as StoredOrder } from "../../devserver/data/orders/orders.js";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import type { OrderRecord } from "../../ui/stations/packing/logic/order-record.js";
import { isOrderShippedTodayForArchive, latestOrderShipmentAt } from "../../ui/stations/packing/logic/ship-state.js";
import { storeSessionOnFirstLoad, useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { demoTenantSession } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 }, resetServer: false });
let token: string;
let page: Page;

beforeAll(async () => {
  token = await demoTenantSession(station.server);
});
beforeEach(() => {
  page = station.page;
});

/** The demo tenant's orders the archive should show, newest shipment first, as the server holds them. */
function shippedToday(): StoredOrder[] {
  return station.server.devServer.state.data.orders
    .filter((order) => order.tenantId === DEMO_TENANT_ID && isOrderShippedTodayForArchive(order.record as unknown as OrderRecord, Date.now()))
    .map((order) => order.record)
    .sort((a, b) => latestOrderShipmentAt(b as unknown as OrderRecord)!.getTime() - latestOrderShipmentAt(a as unknown as OrderRecord)!.getTime());
}

const numberOf = (order: StoredOrder) => order.order_number ?? order.shop_order_id;
const shownNumbers = () => page.locator(".archive-row .archive-number").allInnerTexts();
const pagerText = () => page.locator(".archive-pager-text").innerText();

async function openArchive(): Promise<void> {
  await storeSessionOnFirstLoad(station.context, token, HAMBURG_WAREHOUSE_ID);
  await page.goto(`${station.server.url}/#orders`);
  await page.waitForSelector(".archive-row");
}

/** Waits for the list the next visible load draws (the loading line goes, rows or the empty text come). */
async function nextDrawnList(action: () => Promise<unknown>): Promise<void> {
  const loaded = page.waitForResponse((response) => new URL(response.url()).pathname === "/api/orders" && response.request().method() === "GET");
  await action();
  await loaded;
  await page.waitForSelector(".archive-body .loading", { state: "detached" });
}

describe("Aufträge", () => {
  it("lists today's shipped orders, newest first, 25 to a page, with the tiles and without 'Summe' for a packer", async () => {
    const expected = shippedToday();
    const partial = expected.filter((order) => order.fulfillment_status === "PARTIALLY_SHIPPED").length;
    expect(expected.length).toBeGreaterThanOrEqual(30);
    await openArchive();

    const tiles = await page
      .locator(".archive-tile")
      .evaluateAll((elements) =>
        elements.map((tile) => [tile.querySelector(".archive-tile-name")!.textContent, Number(tile.querySelector(".archive-tile-value")!.textContent)]),
      );
    expect(tiles).toEqual([
      ["Heute versendet", expected.length],
      ["Vollständig", expected.length - partial],
      ["Teilweise", partial],
      ["Mit Tracking", expected.length],
    ]);
    expect(await page.locator(".archive-table th").allInnerTexts()).toEqual(["Auftrag", "Kunde", "Status", "Versand", "Tracking", "Pos.", "Versendet"]);
    expect(await shownNumbers()).toEqual(expected.slice(0, 25).map(numberOf));
    expect(await pagerText()).toBe(`Seite 1 / ${Math.ceil(expected.length / 25)} · ${expected.length} gesamt`);
    const first = page.locator(".archive-row").first();
    expect(await first.locator(".archive-tracking").innerText()).toBe(expected[0].fulfillments.map((shipment) => shipment.tracking_number).join(", "));

    // Yesterday's shipment, changed today by a note, is on no page.
    const yesterday = numberOf(
      station.server.devServer.state.data.orders.find((order) => order.record.id === demoId("order", SHIPPED_TODAY_FIRST_NO + 30))!.record,
    );
    await nextDrawnList(() => page.click(".archive-next"));
    expect(await pagerText()).toMatch(/^Seite 2 \/ 2 · /);
    expect(await shownNumbers()).toEqual(expected.slice(25).map(numberOf));
    expect(await shownNumbers()).not.toContain(yesterday);
    expect(await layoutProblems(page)).toEqual([]);
    await page.setViewportSize({ width: 560, height: 700 });
    expect(await layoutProblems(page)).toEqual([]);
  });

  it("the article filter narrows the list to the orders holding the article; clearing it brings all back", async () => {
    const expected = shippedToday().filter((order) => order.line_items.some((line) => line.variant?.sku === SHIPPED_TODAY_MARKER_SKU));
    await openArchive();
    await nextDrawnList(async () => {
      await page.fill(".archive-article-input", SHIPPED_TODAY_MARKER_SKU);
      await page.press(".archive-article-input", "Enter");
    });
    expect(await shownNumbers()).toEqual(expected.map(numberOf));
    expect(await page.locator(".archive-article-bar").innerText()).toMatch(
      new RegExp(`^🔍 Artikel\\s+Spülschwämme 6er\\s+${expected.length} Treffer\\s+✕ Filter löschen$`),
    );

    await nextDrawnList(() => page.click(".archive-article-bar .article-bar-clear"));
    expect(await page.isHidden(".archive-article-bar")).toBe(true);
    expect(await page.inputValue(".archive-article-input")).toBe("");
    expect(await shownNumbers()).toHaveLength(25);
  });

  it("opens an order read-only, reprints its stored label without booking, and '‹ Zurück' restores page and filter", async () => {
    const bookings: string[] = [];
    page.on("request", (request) => void (request.method() !== "GET" && bookings.push(new URL(request.url()).pathname)));
    const expected = shippedToday();
    await openArchive();
    await nextDrawnList(() => page.click(".archive-next"));
    const chosen = expected[26];
    await page.locator(".archive-row", { has: page.locator(".archive-number", { hasText: numberOf(chosen) }) }).click();

    await page.waitForSelector(".pack-view.is-readonly .finish-block");
    expect(await page.locator(".pack-readonly-badge").innerText()).toBe("Nur lesen");
    const shipment = chosen.fulfillments.at(-1)!;
    expect(await page.locator(".finish-block-tracking").innerText()).toBe(`Tracking ${shipment.tracking_number}`);
    await page.click(".finish-block button:text-is('⎙ Versandlabel erneut drucken')");
    const frame = await page.waitForSelector(".modal .pdf-frame");
    const shown = await frame.evaluate(async (element) => {
      const bytes = new Uint8Array(await (await fetch((element as HTMLIFrameElement).src)).arrayBuffer());
      return btoa(String.fromCharCode(...bytes));
    });
    expect(shown).toBe(shipment.label_data);
    await page.click(".modal-foot button:text-is('Schließen')");
    await page.waitForSelector(".modal", { state: "detached" });

    await page.click(".pack-back");
    await page.waitForSelector(".archive-row");
    expect(await pagerText()).toMatch(/^Seite 2 \/ 2 · /);
    expect(await shownNumbers()).toEqual(expected.slice(25).map(numberOf));

    // With the article filter: the filter, its field and the rows come back as they were.
    await nextDrawnList(async () => {
      await page.fill(".archive-article-input", SHIPPED_TODAY_MARKER_SKU);
      await page.press(".archive-article-input", "Enter");
    });
    const filtered = await shownNumbers();
    await page.locator(".archive-row").first().click();
    await page.waitForSelector(".pack-view.is-readonly .finish-block");
    await page.click(".pack-back");
    await page.waitForSelector(".archive-article-bar:not([hidden]) .archive-article-hits");
    await page.waitForSelector(".archive-row");
    expect(await page.inputValue(".archive-article-input")).toBe(SHIPPED_TODAY_MARKER_SKU);
    expect(await shownNumbers()).toEqual(filtered);
    expect(bookings).toEqual([]);
  });
});
