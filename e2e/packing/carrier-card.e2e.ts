// The card "Paket & Versandweg" in Chromium against the devserver, as a packer uses it: the
// shipping profile proposes a carrier with its hint, a hand choice survives a new weight, a
// carrier reported down is steered around, Pakajo's tariffs load after weighing with the cheapest
// chosen (the card laid out cleanly at the station sizes), and a Kleinpaket that grows too big
// becomes "DHL Paket" with a toast.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { demoTenantSession, openPackTisch } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

const EXPRESS_ORDER = "#1041";
const AUSTRIAN_ORDER = "#1047";

const isDecide = (request: Request) => request.method() === "POST" && new URL(request.url()).pathname === "/api/tenant/shipping/decide";
const decideBody = (request: Request) => request.postDataJSON() as Record<string, unknown>;
const tile = (page: Page, carrier: string) => page.locator(`.carrier-tile[data-carrier="${carrier}"]`);
const hint = (page: Page) => page.locator(".carrier-hint");

/** An open domestic eBay order made to measure: one light article (180 g), a Kleinpaket. */
async function domesticOrder(): Promise<string> {
  const response = await fetch(`${station.server.url}/__sim/orders/pack-order`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ lines: [{ sku: "KS-03", qty: 1 }] }),
  });
  return ((await response.json()) as { data: { number: string } }).data.number;
}

/**
 * Opens the order by scanning its number; resolves with the page once the card drew and the
 * profile's first answer (with the warehouse's accounts known) arrived.
 */
async function openOrder(number: string): Promise<{ page: Page; firstDecide: Request }> {
  const page = await openPackTisch(station);
  const decided = page.waitForResponse((response) => isDecide(response.request()));
  await page.fill(".scan-input", number);
  await page.press(".scan-input", "Enter");
  await page.waitForSelector(".carrier-card .carrier-tile");
  const response = await decided;
  return { page, firstDecide: response.request() };
}

/** The id of the lowest-priced option of a tariff answer. */
function cheapestOf(answer: { data: { options: { id: string | number; price: number }[] } }): string {
  const { options } = answer.data;
  expect(options.length).toBeGreaterThan(1);
  return String(options.reduce((best, option) => (option.price < best.price ? option : best)).id);
}

async function typeWeight(page: Page, grams: string): Promise<void> {
  await page.fill(".pack-weight-input", grams);
}

beforeEach(async () => {
  await station.page.clock.install();
});

describe("carrier card", () => {
  it("the shipping profile proposes Jumingo for an express order, with the rule as hint and 'Vorschlag'", async () => {
    const { page, firstDecide } = await openOrder(EXPRESS_ORDER);
    expect(decideBody(firstDecide)).toMatchObject({ land: "DE", sendungsart: "express", shop_type: "shopify" });
    await page.waitForSelector('.carrier-tile.is-selected[data-carrier="jumingo"]');
    expect(await hint(page).innerText()).toBe("↪ Versandprofil: Express über Jumingo · EK gepflegt");
    expect(await tile(page, "jumingo").locator(".carrier-tile-badge").innerText()).toBe("Vorschlag");
    expect(await page.locator(".carrier-select option:checked").innerText()).toMatch(/^JUMINGO/);
  });

  it("after weighing the profile routes again; a hand choice of GLS is kept through the next weight", async () => {
    const { page } = await openOrder(await domesticOrder());
    expect(await page.locator(".carrier-product").inputValue()).toBe("V62KP");

    const heavy = page.waitForRequest((request) => isDecide(request) && decideBody(request).gewicht_g === 1500);
    await typeWeight(page, "1500");
    await page.clock.runFor(500);
    await heavy;
    await page.waitForSelector(".carrier-hint:text-is('↪ Versandprofil: Inland schwer · EK gepflegt')");
    expect(await page.locator(".carrier-product").inputValue()).toBe("V01PAK");

    const asked: Request[] = [];
    page.on("request", (request) => isDecide(request) && asked.push(request));
    await tile(page, "gls").click();
    await page.waitForSelector('.carrier-tile.is-selected[data-carrier="gls"]');
    await typeWeight(page, "400");
    await page.clock.runFor(2000);
    // The card's state after the timers ran, read in the page: still GLS, nothing asked.
    expect(await page.locator(".carrier-tile.is-selected").getAttribute("data-carrier")).toBe("gls");
    expect(await hint(page).isHidden()).toBe(true);
    expect(asked).toEqual([]);
    expect(await page.evaluate(() => [localStorage.getItem("wms-pack-credential"), localStorage.getItem("wms-pack-credential-order")])).toEqual([
      expect.stringMatching(/gls/i),
      expect.any(String),
    ]);
  });

  it("a carrier reported down is not preselected: GLS instead of DHL, with the hint and the dimmed tile", async () => {
    const token = await demoTenantSession(station.server);
    const reported = await fetch(`${station.server.url}/api/tenant/carrier-incidents`, {
      method: "POST",
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
      body: JSON.stringify({ carrierCode: "dhl", state: "down", message: "DHL-Schnittstelle antwortet nicht" }),
    });
    expect(reported.status).toBe(201);
    const { page } = await openOrder(await domesticOrder());
    await page.waitForSelector('.carrier-tile.is-selected[data-carrier="gls"]');
    await page.waitForSelector(".carrier-hint:text-is('↪ DHL ist gestört — stattdessen GLS vorgewählt')");
    expect(await tile(page, "dhl").getAttribute("class")).toContain("is-down");
    expect(await tile(page, "dhl").locator(".carrier-tile-badge").innerText()).toBe("gestört");
    expect(await tile(page, "dhl").getAttribute("title")).toContain("DHL-Schnittstelle antwortet nicht");
  });

  it("Pakajo's tariffs for Austria load for the weight and the cheapest is chosen; a new weight keeps a tariff still offered", async () => {
    const page = await openPackTisch(station);
    const tariffsAt = (grams?: string) =>
      page.waitForResponse((response) => {
        const url = new URL(response.url());
        return url.pathname === "/api/carrier-shipping-options" && (grams === undefined || url.searchParams.get("weight_g") === grams);
      });
    const firstTariffs = tariffsAt();
    await page.fill(".scan-input", AUSTRIAN_ORDER);
    await page.press(".scan-input", "Enter");
    await page.waitForSelector('.carrier-tile.is-selected[data-carrier="pakajo"]');
    expect(await page.locator(".carrier-category").inputValue()).toBe("2");

    // The weight field's suggestion (10 150 g of dog food) prices the first list.
    const first = await firstTariffs;
    expect(new URL(first.url()).searchParams.get("weight_g")).toBe(await page.locator(".pack-weight-input").inputValue());
    const heavyCheapest = cheapestOf(await first.json());
    await page.waitForSelector(`.carrier-tariff.is-selected[data-id="${heavyCheapest}"]`);
    expect(await page.locator(".carrier-tariff.is-selected .carrier-tariff-badge").innerText()).toBe("günstigste");

    const light = tariffsAt("800");
    await typeWeight(page, "800");
    await page.clock.runFor(500);
    const lightCheapest = cheapestOf(await (await light).json());
    expect(lightCheapest).not.toBe(heavyCheapest);
    await page.waitForSelector(`.carrier-tariff[data-id="${lightCheapest}"] .carrier-tariff-badge:text-is("günstigste")`);
    expect(await page.locator(".carrier-tariff.is-selected").getAttribute("data-id")).toBe(heavyCheapest);

    for (const size of [
      { width: 1320, height: 860 },
      { width: 560, height: 700 },
    ]) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page), `${size.width}×${size.height}`).toEqual([]);
    }
  });

  it("a Kleinpaket measured too long becomes DHL Paket with the toast and the reason line", async () => {
    const { page } = await openOrder(await domesticOrder());
    // The profile's answer is applied before the packer measures (a late one would choose the product again).
    await page.waitForSelector(".carrier-hint:has-text('Versandprofil: Inland leicht')");
    expect(await page.locator(".material-dims .material-label").innerText()).toBe("Maße (mm) — DHL Kleinpaket: max 35.3×25×8 cm, max 1 kg");
    expect(await page.locator(".material-dim").evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).value))).toEqual(["340", "240", "70"]);
    await page.fill(".material-dim >> nth=0", "400");
    await page.press(".material-dim >> nth=0", "Tab");
    await page.waitForSelector(".toast-message:text-is('Über DHL-Kleinpaket-Limit (35.3×25×8 cm / 1 kg) → automatisch auf „DHL Paket“ umgestellt.')");
    expect(await page.locator(".carrier-product").inputValue()).toBe("V01PAK");
    expect(await page.locator(".carrier-reason-text").innerText()).toBe("ℹ Auf „DHL Paket“ gewechselt — Grund: Übermaß (über Kleinpaket-Maß).");
    expect(await page.locator(".material-dims .material-label").innerText()).toBe("Maße (mm) — optional");
  });
});
