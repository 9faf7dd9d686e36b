// The pack view in Chromium against the devserver, as a packer uses it: a line of two scanned
// three times and a foreign code, a set packed by its components, a lookup that got no answer
// followed by one that did, a held order that does not open, the read-only view of a shipped
// order, and the layout at the station sizes.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { openPackTisch } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

interface MadeOrder {
  id: string;
  number: string;
}

/** An open order made to measure from demo articles. */
async function packOrder(lines: Array<{ sku: string; qty: number }>): Promise<MadeOrder> {
  const response = await fetch(`${station.server.url}/__sim/orders/pack-order`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ lines }),
  });
  return ((await response.json()) as { data: MadeOrder }).data;
}

/** Scans the order number at the start view and waits for its checklist. */
async function openByScan(order: MadeOrder): Promise<Page> {
  const page = await openPackTisch(station);
  await page.fill(".scan-input", order.number);
  await page.press(".scan-input", "Enter");
  await page.waitForSelector(".pack-view .pack-lines .pack-line");
  return page;
}

/** A code as the hand scanner sends it: the whole code, then Enter. */
async function scanArticle(page: Page, code: string): Promise<void> {
  await page.fill(".pack-scan-input", code);
  await page.press(".pack-scan-input", "Enter");
}

const rowByTitle = (page: Page, title: string) => page.locator(".pack-line", { has: page.locator(".pack-line-name", { hasText: title }) });
const quantityOf = (page: Page, title: string) => rowByTitle(page, title).first().locator(".pack-line-qty");
const bannerText = (page: Page) => page.locator(".pack-banner").innerText();

async function quantityBecomes(page: Page, title: string, text: string): Promise<void> {
  await expect.poll(() => quantityOf(page, title).innerText()).toBe(text);
}

/**
 * Mounts the pack view into the running application the way a route opens it (the shipping
 * archive's "Auftrag ansehen", the next order), with the given parameters; the routes it navigates
 * to are kept in `window.__navigations`.
 */
async function mountWithParams(page: Page, params: Record<string, string>): Promise<void> {
  await page.evaluate(`(async () => {
    const { mountPackView } = await import("/stations/packing/pack/pack-view.js");
    // Over the running shell, so what the test clicks is on top.
    const host = document.body.appendChild(document.createElement("div"));
    host.style.cssText = "position: fixed; inset: 0; z-index: 500; overflow: auto; padding: 16px; background: var(--bg)";
    window.__navigations = [];
    mountPackView(host, {
      params: ${JSON.stringify(params)},
      warehouseId: "",
      warehouse: null,
      navigate: async (route) => { window.__navigations.push(route); return true; },
      setNavCount: () => {},
    });
  })()`);
}

describe("pack flow", () => {
  it("a line of two counts twice, the third scan says it is complete, a foreign code turns the problem button red", async () => {
    const order = await packOrder([
      { sku: "HF-10", qty: 2 },
      { sku: "KS-03", qty: 1 },
    ]);
    const page = await openByScan(order);
    expect(await page.locator(".pack-progress").innerText()).toBe("Fortschritt 0/3 (0%)");
    expect(await page.evaluate(() => document.activeElement?.className)).toBe("pack-scan-input");

    await scanArticle(page, "HF-10");
    await quantityBecomes(page, "Hundefutter Lamm 10 kg", "1/2");
    expect(await page.locator(".toast-message").allTextContents()).toContain("✓ Gepackt: Hundefutter Lamm 10 kg (1/2) · noch 2 offen");
    await scanArticle(page, "HF-10");
    await quantityBecomes(page, "Hundefutter Lamm 10 kg", "2/2");
    expect(await rowByTitle(page, "Hundefutter Lamm 10 kg").getAttribute("class")).toContain("is-done");
    expect(await page.locator(".pack-next-expected").innerText()).toBe("Als Nächstes erwartet: KS-03");

    await scanArticle(page, "HF-10");
    await page.waitForSelector(".pack-banner:not([hidden])");
    expect(await bannerText(page)).toBe("✓ Position bereits vollständig: „Hundefutter Lamm 10 kg“ ist komplett gepackt.");
    expect(await page.locator(".pack-banner").getAttribute("data-tone")).toBe("warning");
    expect(await quantityOf(page, "Hundefutter Lamm 10 kg").innerText()).toBe("2/2");

    await scanArticle(page, "XYZ-404");
    await expect.poll(() => bannerText(page)).toBe("✗ Falscher Artikel: kein Code „XYZ-404“ in diesem Auftrag.");
    const problem = page.locator(".pack-problem");
    expect(await problem.getAttribute("class")).toContain("is-alert");
    expect(await problem.getAttribute("title")).toBe("Abweichung „XYZ-404“ als Problem melden");
    expect(await page.locator(".pack-last-scan").innerText()).toBe("Letzter Scan: XYZ-404");
    expect(await page.locator(".pack-progress").innerText()).toBe("Fortschritt 2/3 (67%)");
  });

  it("a set is expanded into its components and packed by them, any variant where the set allows it", async () => {
    const order = await packOrder([{ sku: "SET-WELPE", qty: 1 }]);
    const page = await openByScan(order);
    const group = page.locator(".pack-set-group");
    expect(await group.locator(".is-set-header .pack-line-title").innerText()).toMatch(/^Welpen-Starterset\s*Set$/);
    expect(await group.locator(".is-component .pack-line-no").allInnerTexts()).toEqual(["↳", "↳", "↳"]);
    expect(await rowByTitle(page, "Hundehalsband Nylon").locator(".pack-line-badge").allInnerTexts()).toEqual(["beliebige Variante"]);
    expect(await page.locator(".pack-progress").innerText()).toBe("Fortschritt 0/4 (0%)");

    await scanArticle(page, "KS-03");
    await quantityBecomes(page, "Kauknochen", "1/2");
    await scanArticle(page, "KS-03");
    await quantityBecomes(page, "Kauknochen", "2/2");
    await scanArticle(page, "LL-RT");
    await quantityBecomes(page, "Hundeleine Leder", "1/1");
    // Size S, although the set's first choice is another size: every variant of the collar counts.
    await scanArticle(page, "HH-S");
    await quantityBecomes(page, "Hundehalsband Nylon", "1/1");
    expect(await page.locator(".pack-progress").innerText()).toBe("Fortschritt 4/4 (100%)");
    expect(await group.locator(".is-set-header").getAttribute("class")).toContain("is-done");
    // The set's own barcode is no article of the parcel.
    await scanArticle(page, "SET-WELPE");
    await expect.poll(() => bannerText(page)).toBe("✗ Falscher Artikel: kein Code „SET-WELPE“ in diesem Auftrag.");
  });

  it("a lookup that got no answer is said to be unchecked; the next scan of the same code ticks the line", async () => {
    const order = await packOrder([{ sku: "HF-10", qty: 1 }]);
    const page = await openByScan(order);
    // Background lookups of the opening (pictures) are done before the fault is set.
    await page.waitForSelector(".pack-line button.pack-line-image img");
    await fetch(`${station.server.url}/__sim/faults`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ method: "GET", path: "/api/product-variants", status: 503, times: 1 }),
    });
    // The alternative EAN is on no line: only the server can say which article it is.
    const failed = page.waitForResponse((response) => new URL(response.url()).searchParams.get("search") === "4260123459991");
    await scanArticle(page, "4260123459991");
    expect((await failed).status()).toBe(503);
    await expect.poll(() => bannerText(page)).toBe("✗ Artikel „4260123459991“ konnte nicht geprüft werden (keine Antwort vom Server) — bitte erneut scannen.");
    expect(await page.locator(".pack-problem").getAttribute("class")).not.toContain("is-alert");
    expect(await quantityOf(page, "Hundefutter Lamm 10 kg").innerText()).toBe("0/1");

    const answered = page.waitForResponse((response) => new URL(response.url()).searchParams.get("search") === "4260123459991");
    await scanArticle(page, "4260123459991");
    expect((await answered).status()).toBe(200);
    await quantityBecomes(page, "Hundefutter Lamm 10 kg", "1/1");
    expect(await page.locator(".pack-banner").isHidden()).toBe(true);
  });

  it("a held order does not open: the release dialog comes instead, and cancelling leads back", async () => {
    const page = await openPackTisch(station);
    const token = await page.evaluate(() => sessionStorage.getItem("qn:session-token"));
    const holds = (await (await fetch(`${station.server.url}/api/orders/holds`, { headers: { Authorization: `Bearer ${token}` } })).json()) as {
      data: { holds: Array<{ orderId: string; active?: boolean }> };
    };
    const held = holds.data.holds.find((hold) => hold.active !== false)!;
    await mountWithParams(page, { orderId: held.orderId });
    await page.waitForSelector(".hold-dialog");
    expect(await page.locator(".modal-title").innerText()).toMatch(/^Auftrag .+ ist gesperrt$/);
    expect(await page.locator(".pack-lines").count()).toBe(0);
    await page.locator(".modal-foot button", { hasText: "Abbrechen" }).click();
    await expect.poll(() => page.evaluate(() => (window as unknown as { __navigations: string[] }).__navigations)).toEqual(["pack"]);
    expect(await page.locator(".pack-lines").count()).toBe(0);
  });

  it("„Auftrag ansehen“ shows a shipped order read-only: badge, banner, locked scan field, nothing counted", async () => {
    const page = await openPackTisch(station);
    const token = await page.evaluate(() => sessionStorage.getItem("qn:session-token"));
    const found = (await (await fetch(`${station.server.url}/api/orders?search=%231043`, { headers: { Authorization: `Bearer ${token}` } })).json()) as {
      data: { orders: Array<{ id: string; order_number: string }> };
    };
    const shipped = found.data.orders.find((entry) => entry.order_number === "#1043")!;
    await mountWithParams(page, { orderId: shipped.id, mode: "readonly", returnRoute: "orders" });
    await page.waitForSelector(".pack-view.is-readonly .pack-line");
    expect(await page.locator(".pack-readonly-badge").innerText()).toBe("Nur lesen");
    expect(await page.locator(".pack-readonly-banner").innerText()).toBe(
      "Versendeter Auftrag — Änderungen gesperrt. Nur Versandlabel-Nachdruck ist verfügbar.",
    );
    const field = page.locator(".pack-scan-input");
    expect([await field.isDisabled(), await field.getAttribute("placeholder")]).toEqual([true, "Scannen im Archiv gesperrt"]);
    expect(await page.locator(".pack-line-qty").allInnerTexts()).toEqual(["1/1"]);
    expect(await page.locator(".pack-line .pack-count:not([disabled])").count()).toBe(0);
    expect(await page.locator(".pack-next, .pack-hold, .pack-edit-address").count()).toBe(0);
    await page.click(".pack-back");
    await expect.poll(() => page.evaluate(() => (window as unknown as { __navigations: string[] }).__navigations)).toEqual(["orders"]);
  });

  it("keeps the pack view inside its boxes at 1320×860 and stacked at 560×700", async () => {
    const order = await packOrder([
      { sku: "HF-10", qty: 2 },
      { sku: "SET-WELPE", qty: 1 },
    ]);
    const page = await openByScan(order);
    await scanArticle(page, "XYZ-404");
    await page.waitForSelector(".pack-banner:not([hidden])");
    expect(await layoutProblems(page)).toEqual([]);
    const columns = () => page.locator(".pack-columns").evaluate((element) => getComputedStyle(element).gridTemplateColumns.split(" ").length);
    expect(await columns()).toBe(2);
    await page.setViewportSize({ width: 560, height: 700 });
    expect(await columns()).toBe(1);
    expect(await layoutProblems(page)).toEqual([]);
  });
});
