// Customs at the packing table in Chromium against the devserver, as a packer meets it: a Swiss
// order shows the card "Zoll", its missing weight and tariff codes are saved into the article
// master, the customs preview first names the gaps and then passes, and after the Pakajo label the
// dialog "Zolldokumente" is walked to the attached papers. An attach whose answer is lost is read
// back from the server: the dialog does not stay blocked and nothing is booked twice.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { demoTenantSession, openPackTisch, simCall } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

type Json = Record<string, any>;

let page: Page;

const sim = (method: string, path: string, body?: unknown): Promise<Json> => simCall(station.server, method, path, body);

const path = (request: Request) => new URL(request.url()).pathname;
const toast = (text: string) => page.locator(".toast", { hasText: text });
const gate = () => page.locator(".modal:has(.modal-title:text-is('Zolldokumente'))");
const gateStep = (title: string) => gate().locator(".customs-gate-step", { hasText: title });
/** The layout check at the station's window and at a narrow one. */
async function checkLayout(what: string): Promise<void> {
  for (const size of [
    { width: 1320, height: 860 },
    { width: 560, height: 700 },
  ]) {
    await page.setViewportSize(size);
    expect(await layoutProblems(page), `${what} at ${size.width}×${size.height}`).toEqual([]);
  }
  await page.setViewportSize({ width: 1320, height: 860 });
}

const row = (sku: string) => page.locator(`.customs-row[data-sku^="${sku}"]`);

async function openOrder(number: string): Promise<void> {
  await page.fill(".scan-input", number);
  await page.press(".scan-input", "Enter");
  await page.waitForSelector(".pack-scan-input:not([disabled])");
  await page.waitForSelector('.carrier-tile.is-selected[data-carrier="pakajo"]');
}

async function scan(code: string): Promise<void> {
  await page.fill(".pack-scan-input", code);
  await page.press(".pack-scan-input", "Enter");
}

/** Weighs the parcel as the finish bar expects it and waits for Pakajo's cheapest tariff. */
async function weighAsExpected(): Promise<void> {
  await page.fill(".pack-weight-input", "1");
  const deviation = await page.waitForSelector(".finish-blocker:has-text('statt')");
  const expected = Number(/statt (\d+) g/.exec((await deviation.textContent()) ?? "")![1]);
  await page.fill(".pack-weight-input", String(expected));
  await page.waitForSelector(".carrier-tariff.is-selected");
  await page.waitForSelector(".finish-label-button:not([disabled])");
}

async function createLabel(): Promise<void> {
  await page.click(".finish-label-button");
  await page.waitForSelector(".modal-title:text-is('Label erstellen?')");
  await page.click(".modal-foot button:text-is('OK')");
  await gate().waitFor();
}

/** "Handelsrechnung drucken" shows the invoice in the print dialog; it is closed and the copies confirmed. */
async function printInvoiceByDialog(): Promise<void> {
  await gateStep("Handelsrechnung drucken").locator("button:text-is('Handelsrechnung drucken')").click();
  const invoice = page.locator(".modal", { hasText: "Handelsrechnung — " });
  await invoice.waitFor();
  await invoice.locator(".modal-dismiss").click();
  await gateStep("Handelsrechnung drucken").locator("button:text-is('Alle 2 Exemplare gedruckt')").click();
  await gateStep("Dokumente außen am Paket anbringen").locator("button:not([disabled])").waitFor();
}

beforeEach(async () => {
  page = await openPackTisch(station);
});

describe("customs at the packing table", () => {
  it("a Swiss order: the card fills the article master, the preview names the gaps and then passes, the gate dialog is walked to the attached papers", async () => {
    const order = await sim("POST", "customs/order", { country: "CH", lines: [{ sku: "OM3-90", qty: 1 }], weightless: true });
    await openOrder(order.number);
    const card = page.locator(".customs-card");
    expect(await card.locator(".pack-card-title").innerText()).toContain("Drittland CH");
    await row("OM3-90").locator(".customs-tariff-input").waitFor();
    expect(await card.locator(".customs-status").innerText()).toBe(
      "Positionsgewicht fehlt bei 1 Position — der Carrier weist 0 g ab. Im Artikelstamm nachtragen.",
    );
    const weightless = (await row("ZOLL").getAttribute("data-sku"))!;

    await scan("OM3-90");
    await scan(weightless);
    await page.fill(".pack-weight-input", "400");
    await page.waitForSelector(".carrier-tariff.is-selected");
    await page.click(".customs-preview-button");
    await page.locator(".customs-preview-banner[data-tone='warn']").waitFor();
    expect(await page.locator(".customs-preview-line").allInnerTexts()).toEqual([
      "OM3-90: Kein Tarifcode für CH — Tarifcode im Artikelstamm nachtragen",
      `${weightless}: Kein Tarifcode für CH — Tarifcode im Artikelstamm nachtragen`,
      `${weightless}: Nettogewicht fehlt — Gewicht im Artikelstamm nachtragen`,
    ]);
    await checkLayout("card");

    await row("ZOLL").locator(".customs-weight-input").fill("250");
    await row("ZOLL").locator(".customs-weight button").click();
    await toast("Gewicht 250 g im Artikelstamm gespeichert.").waitFor();
    await row("ZOLL").locator(".customs-weight:text-is('Gewicht 250 g')").waitFor();
    expect(await card.locator(".customs-status").innerText()).toBe("Positionsgewichte vollständig.");
    for (const [sku, code] of [
      ["OM3-90", "2106.90.98"],
      ["ZOLL", "9403 60 10"],
    ]) {
      const saved = page.waitForResponse((response) => response.request().method() === "PUT" && path(response.request()).endsWith("/customs"));
      await row(sku).locator(".customs-tariff-input").fill(code);
      await row(sku).locator(".customs-tariff button").click();
      expect((await saved).request().postDataJSON().tariff_code).toMatchObject({
        variant_id: "",
        market: "CH",
        code: code.replace(/\D/g, ""),
        source: "Packtisch",
      });
      await row(sku)
        .locator(`.customs-tariff:text-is('Tarifcode CH: ${code.replace(/\D/g, "")}')`)
        .waitFor();
    }

    await weighAsExpected();
    await page.click(".customs-preview-button");
    await page.locator(".customs-preview-banner[data-tone='ok']:has-text('Zolldaten vollständig — das Label kann erstellt werden.')").waitFor();
    expect((await sim("GET", "customs")).shipments).toEqual([]);

    await createLabel();
    expect(await gate().locator(".customs-gate-step strong").allInnerTexts()).toEqual([
      "Mit Pakajo abgleichen",
      "Handelsrechnung drucken",
      "Dokumente außen am Paket anbringen",
    ]);
    expect(await gate().locator(".customs-gate-step button:not([disabled])").allInnerTexts()).toEqual(["Jetzt abgleichen"]);
    await checkLayout("gate");
    await gateStep("Mit Pakajo abgleichen").locator("button").click();
    await gateStep("Handelsrechnung drucken").locator("button:not([disabled])").first().waitFor();
    await printInvoiceByDialog();
    await gateStep("Dokumente außen am Paket anbringen").locator("button").click();
    await gate().locator(".customs-gate-done:text-is('✓ Zolldokumente vollständig — das Paket kann raus.')").waitFor();
    await gate().locator(".modal-foot button:text-is('Erledigt · weiter')").click();
    await gate().waitFor({ state: "detached" });

    const customs = await sim("GET", "customs");
    expect(customs.shipments).toEqual([
      expect.objectContaining({ orderId: order.id, verification_status: "matched", attached_confirmed_at: expect.any(String) }),
    ]);
    expect(customs.documents).toEqual([expect.objectContaining({ version: 1, print_status: "printed", printed_copies: 2 })]);
    const token = await demoTenantSession(station.server);
    const issues = await (await fetch(`${station.server.url}/api/tenant/issues`, { headers: { Authorization: `Bearer ${token}` } })).json();
    expect(issues.data.issues.filter((issue: Json) => String(issue.description).includes("Zoll"))).toEqual([]);
  });

  it("the attach answer is lost: the dialog reads the state back, is not blocked, and the papers were confirmed once", async () => {
    const order = await sim("POST", "customs/order", { country: "CH", lines: [{ sku: "VD3-60", qty: 1 }] });
    await openOrder(order.number);
    await scan("VD3-60");
    await weighAsExpected();
    await createLabel();
    await gateStep("Mit Pakajo abgleichen").locator("button").click();
    await gateStep("Handelsrechnung drucken").locator("button:not([disabled])").first().waitFor();
    await printInvoiceByDialog();

    const exportId = (await sim("GET", "customs")).shipments[0].id;
    const attachPath = `/api/orders/${order.id}/customs-export/${exportId}/attach`;
    // The server books the confirmation; its answer never reaches the page (a dropped connection
    // alone may be retried by the browser itself, which the idempotency key makes harmless).
    await page.route(
      `**${attachPath}`,
      async (route) => {
        await route.fetch();
        await route.abort("connectionreset");
      },
      { times: 1 },
    );
    const attaches: Request[] = [];
    page.on("request", (request) => void (request.method() === "POST" && path(request) === attachPath && attaches.push(request)));
    const reread = page.waitForResponse(
      (response) => path(response.request()) === `/api/orders/${order.id}/customs-export` && response.request().method() === "GET",
    );

    await gateStep("Dokumente außen am Paket anbringen").locator("button").click();
    await reread;
    await toast("Beilegen bestätigen").waitFor();
    await gate().locator(".customs-gate-done").waitFor();
    await gate().locator(".modal-foot button:text-is('Erledigt · weiter')").click();
    await gate().waitFor({ state: "detached" });
    expect(attaches).toHaveLength(1);
    const events = (await sim("GET", "customs")).events.filter((event: Json) => event.type === "documents_attached");
    expect(events).toHaveLength(1);
  });
});
