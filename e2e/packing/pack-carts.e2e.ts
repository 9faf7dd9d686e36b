// Pack carts at the packing table in Chromium against the devserver, as a packer unloads them:
// the ready queue lists the carts whose wave is picked (and says why another cart is not ready),
// a cart's compartments are packed one after another with the compartment hint, a skipped
// compartment comes back after the last label, and the empty cart is released and leaves the
// queue; a cart with unpacked orders is released only as a confirmed exception.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { CART_IDS } from "../../devserver/data/packwagen/seed-carts.js";
import { useStationBrowser } from "../support/browser.js";
import { openPackTisch, simCall } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

type Json = Record<string, any>;
let page: Page;

const sim = (method: string, path: string, body?: unknown): Promise<Json> => simCall(station.server, method, path, body);

const cartStatus = async (cartId: string): Promise<string> => {
  const carts = (await sim("GET", "packwagen")).carts as { id: string; operational_status: string }[];
  return carts.find((cart) => cart.id === cartId)!.operational_status;
};
const path = (request: Request) => new URL(request.url()).pathname;
const toast = (text: string) => page.locator(".toast", { hasText: text });
const readyRow = (cart: string) => page.locator(".cart-ready-table tbody tr", { hasText: cart });

/** The order as the server holds it: its number and the codes to scan, one per unit. */
function serverOrder(number: string): { id: string; codes: string[] } {
  const order = station.server.devServer.state.data.orders.find((candidate) => candidate.record.order_number === number)!;
  const codes = order.record.line_items.flatMap((line) => Array.from({ length: line.quantity }, () => line.sku));
  return { id: order.record.id, codes };
}

const cells = (selector: string) =>
  page.locator(selector).evaluateAll((trs) => trs.map((tr) => [...tr.children].map((td) => (td as HTMLElement).innerText.trim())));

/** Every status change the page sends, from now on. */
function recordStatusPosts(): { cart: string; status: string }[] {
  const posts: { cart: string; status: string }[] = [];
  page.on("request", (request) => {
    const match = /^\/api\/tenant\/packwagen\/([^/]+)\/status$/.exec(path(request));
    if (request.method() === "POST" && match) posts.push({ cart: match[1], status: request.postDataJSON().status });
  });
  return posts;
}

/** "▣ Abladen" of the cart in the ready queue; the cart view once its orders are resolved. */
async function unload(cart: string): Promise<void> {
  const resolved = page.waitForResponse((response) => path(response.request()) === "/api/orders" && response.request().url().includes("ids="));
  await readyRow(cart).locator("button", { hasText: "▣ Abladen" }).click();
  await page.waitForSelector(".cart-view .cart-summary");
  await resolved;
  // Drawn again with the orders' numbers instead of the short ids.
  await expect.poll(() => page.locator(".cart-entries-table").innerText()).not.toContain("…");
}

/** The pack view of an order opened from the cart. */
async function packViewOf(number: string): Promise<void> {
  await page.waitForSelector(`.pack-number:text-is('Auftrag ${number}')`);
  await page.waitForSelector(".pack-scan-input:not([disabled])");
  await page.waitForSelector(".carrier-card .carrier-tile");
}

async function scan(code: string): Promise<void> {
  await page.fill(".pack-scan-input", code);
  await page.press(".pack-scan-input", "Enter");
}

/** Scans every unit, weighs the parcel as expected and confirms the label; resolves with the finish block. */
async function packAndLabel(codes: string[]): Promise<void> {
  for (const code of codes) await scan(code);
  await page.fill(".pack-weight-input", "1");
  const deviation = await page.waitForSelector(".finish-blocker:has-text('statt')");
  const expected = Number(/statt (\d+) g/.exec((await deviation.textContent()) ?? "")![1]);
  await page.fill(".pack-weight-input", String(expected));
  await page.waitForSelector(".finish-label-button:not([disabled]):text-is('⎙ Label erstellen & abschließen')");
  await page.click(".finish-label-button");
  await page.waitForSelector(".modal-title:text-is('Label erstellen?')");
  await page.click(".modal-foot button:text-is('OK')");
  await page.waitForSelector(".finish-block .finish-block-badge:text-is('Versendet')");
}

beforeEach(async () => {
  page = await openPackTisch(station);
  await page.waitForSelector(".cart-ready-table");
});

describe("pack carts at the packing table", () => {
  it("the ready queue lists the picked carts, newest wave first, and names the cart whose plan belongs to another cart", async () => {
    expect(await page.locator(".cart-ready-card .cart-count").innerText()).toBe("2 bereit");
    const rows = await page
      .locator(".cart-ready-table tbody tr")
      .evaluateAll((trs) => trs.map((tr) => [...tr.children].map((td) => (td as HTMLElement).innerText)));
    expect(rows.map((cells) => cells.slice(1))).toEqual([
      ["Nr. 2", "2", "▣ Abladen"],
      ["Nr. 1", "3", "▣ Abladen"],
    ]);
    expect(await page.locator(".cart-issues").innerText()).toContain(
      "Wagen Nr. 5 konnte nicht aufgelöst werden: Deposit-Plan gehört zu einem anderen Packwagen.",
    );
  });

  it("a cart with unpacked orders is released only as a confirmed exception; one on its way is put at the station first, and one freed meanwhile counts as released", async () => {
    const posts = recordStatusPosts();
    await unload("Nr. 2");
    expect(await page.locator(".cart-summary h3").innerText()).toBe("▣ Packwagen Nr. 2");
    expect(await page.locator(".cart-progress").innerText()).toBe("0/3 Aufträge gepackt");
    // A cart pooled by variant: one row per wave order, each naming both compartments, and the loose contents.
    const entries = await page.locator(".cart-entries-table tbody tr").evaluateAll((trs) => trs.map((tr) => (tr.children[0] as HTMLElement).innerText));
    expect(entries).toEqual(["1, 2", "1, 2", "1, 2"]);
    // Each order's articles, named from its lines.
    for (const row of await cells(".cart-entries-table tbody tr")) expect(row[2]).toMatch(/^[^—]+ ×\d+/);
    expect(await page.locator(".cart-contents h3").innerText()).toBe("Wageninhalt (lose Artikel)");
    expect(await page.locator(".cart-release-blocked").innerText()).toBe(
      "Freigabe gesperrt — erst 0/3 Aufträge gepackt. Pack die restlichen 3, dann wird der Abschluss frei.",
    );
    expect(await page.locator(".cart-release-button").count()).toBe(0);

    await page.click(".cart-release-exception");
    await page.waitForSelector(".modal-title:text-is('Wagen als Ausnahme freigeben?')");
    const numbers = (await cells(".cart-entries-table tbody tr")).map((row) => /^(\S+)/.exec(row[1])![1]);
    expect(await page.locator(".confirm-message").innerText()).toMatch(
      new RegExp(`^3 nicht gepackte Aufträge \\(${numbers.join(", ")}\\) bleiben UNSHIPPED — `),
    );
    await page.click(".modal-foot button:text-is('Abbrechen')");
    await page.waitForSelector(".modal-title", { state: "detached" });
    expect(posts).toEqual([]);

    // The cart is put at the station and freed behind the station's back: the last step finds it free.
    await sim("POST", "packwagen", { cartId: CART_IDS.transitPerVariant, status: "at_station" });
    await sim("POST", "packwagen", { cartId: CART_IDS.transitPerVariant, status: "free" });
    const refused = page.waitForResponse((response) => path(response.request()).endsWith("/status") && response.request().postDataJSON().status === "free");
    await page.click(".cart-release-exception");
    await page.click(".modal-foot button:text-is('Trotzdem freigeben')");
    expect((await refused).status()).toBe(409);
    await toast("Packwagen freigegeben.").waitFor();
    expect(posts).toEqual([
      { cart: CART_IDS.transitPerVariant, status: "at_station" },
      { cart: CART_IDS.transitPerVariant, status: "free" },
    ]);
    await page.waitForSelector(".pack-start .cart-ready-table");
    expect(await readyRow("Nr. 2").count()).toBe(0);
    expect(await cartStatus(CART_IDS.transitPerVariant)).toBe("free");
  });

  it("a refused status change keeps the cart view and says so", async () => {
    await unload("Nr. 2");
    // The server fails every status change: the first step is left to the last, which reports.
    await page.route("**/api/tenant/packwagen/*/status", (route) =>
      route.fulfill({ status: 500, contentType: "application/json", body: JSON.stringify({ success: false, error: { message: "kaputt" } }) }),
    );
    await page.click(".cart-release-exception");
    await page.click(".modal-foot button:text-is('Trotzdem freigeben')");
    await page.locator(".toast", { hasText: "Wagen-Status" }).waitFor();
    expect(await page.locator(".cart-view .cart-summary").count()).toBe(1);
    expect(await cartStatus(CART_IDS.transitPerVariant)).toBe("in_transit");
  });

  it(
    "a cart is packed compartment by compartment with the hint; a skipped compartment comes back after the last label; the empty cart is released and leaves the queue",
    { timeout: 180_000 },
    async () => {
      const posts = recordStatusPosts();
      await unload("Nr. 1");
      expect(await page.locator(".cart-progress").innerText()).toBe("0/3 Fächer gepackt");
      const rows = await cells(".cart-entries-table tbody tr");
      expect(rows.map((row) => [row[0], row[3]])).toEqual([
        ["1", "▣ Abladen & packen"],
        ["2", "▣ Abladen & packen"],
        ["3", "▣ Abladen & packen"],
      ]);
      const numbers = rows.map((row) => /^(\S+)/.exec(row[1])![1]);
      const hint = async (fach: string) => {
        expect(await page.locator(".pack-header .pack-fach-hint").innerText()).toBe(`📦 Wagen Nr. 1 · Fach ${fach}`);
        expect(await page.locator(".pack-info-card .pack-fach-entnahme").innerText()).toBe(`📦 Entnahme: Wagen Nr. 1 · Fach ${fach}`);
      };

      await page.click(".cart-pack-next:text-is('▸ Ersten Auftrag packen')");
      await packViewOf(numbers[0]);
      await hint("1");
      // Skipped untouched: the next compartment, the first stays open.
      await page.click(".pack-next");
      await packViewOf(numbers[1]);
      await hint("2");

      await packAndLabel(serverOrder(numbers[1]).codes);
      expect(await page.locator(".finish-block-button", { hasText: "▣ Zurück zum Wagen" }).count()).toBe(1);
      await page.click(".finish-block-button:text-is('▸ Nächsten Auftrag verpacken')");
      await packViewOf(numbers[2]);
      await hint("3");

      await packAndLabel(serverOrder(numbers[2]).codes);
      // F2 after the label: the next compartment, which wraps to the skipped first one.
      await page.keyboard.press("F2");
      await packViewOf(numbers[0]);
      await hint("1");

      await packAndLabel(serverOrder(numbers[0]).codes);
      await page.click(".finish-block-button:text-is('▸ Nächsten Auftrag verpacken')");
      await page.waitForSelector(".cart-view .cart-summary");
      await toast("Alle Aufträge dieses Wagens gepackt. 🎉").waitFor();
      expect(await page.locator(".cart-progress").innerText()).toBe("3/3 Fächer gepackt");
      expect((await cells(".cart-entries-table tbody tr")).map((row) => row[3])).toEqual(["✓ gepackt", "✓ gepackt", "✓ gepackt"]);

      await page.click(".cart-release-button:text-is('Wagen abladen abschließen (Status → frei)')");
      await toast("Packwagen freigegeben.").waitFor();
      await page.waitForSelector(".pack-start .cart-ready-table");
      expect(posts).toEqual([{ cart: CART_IDS.stationPerOrder, status: "free" }]);
      expect(await readyRow("Nr. 1").count()).toBe(0);
      expect(await cartStatus(CART_IDS.stationPerOrder)).toBe("free");
    },
  );

  it("the cart band narrows the open orders to a ready cart's orders until 'Alle Aufträge'", async () => {
    const numbers = () =>
      page.locator(".queue-rows .queue-row .queue-number").evaluateAll((spans) => spans.map((span) => span.firstChild?.textContent ?? "").sort());
    const all = (await numbers()).length;
    expect(await page.locator(".cart-band .cart-chip").allInnerTexts()).toEqual(["▣ Nr. 1 · 3 Aufträge", "Alle Aufträge"]);
    await page.click(".cart-chip:text-is('▣ Nr. 1 · 3 Aufträge')");
    await expect.poll(numbers).toEqual(["WC-20454", "WC-20456", "WC-20457"]);
    await page.click(".cart-chip:text-is('Alle Aufträge')");
    await expect.poll(async () => (await numbers()).length).toBe(all);
  });

  it("a cart taken from the station: an order shipped elsewhere counts as packed, and skipping the last open compartment returns to the cart", async () => {
    await sim("POST", "orders/touch", { ids: [serverOrder("WC-20454").id], ship: true });
    const resolved = page.waitForResponse((response) => path(response.request()) === "/api/orders" && response.request().url().includes("ids="));
    await page.locator(".cart-station-table tbody tr", { hasText: "PU-001" }).locator("button.cart-open").click();
    await resolved;
    await expect
      .poll(async () => (await cells(".cart-entries-table tbody tr")).map((row) => row[3]))
      .toEqual(["▣ Abladen & packen", "✓ gepackt", "▣ Abladen & packen"]);
    expect(await page.locator(".cart-progress").innerText()).toBe("1/3 Fächer gepackt");
    expect(await page.locator(".cart-pack-next").innerText()).toBe("▸ Nächstes offenes Fach packen");

    await page.locator(".cart-entries-table tbody tr", { hasText: "WC-20457" }).locator("button.cart-pack").click();
    await packViewOf("WC-20457");
    await page.click(".pack-next");
    await page.waitForSelector(".cart-view .cart-summary");
    await toast("Keine weiteren offenen Fächer nach diesem Auftrag.").waitFor();
    expect(await page.locator(".cart-progress").innerText()).toBe("1/3 Fächer gepackt");
  });
});
