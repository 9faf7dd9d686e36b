// The label at the packing table in Chromium against the devserver, as a packer meets it: a GLS
// order packed, weighed and confirmed is booked once, recorded as shipped and leaves the queue;
// a double click, an order shipped or cancelled behind the station's back, a lost answer (also
// across a reload) and a carrier answer without label never lead to a second label; a DHL label
// for part of the order sends only that part and the order stays in the queue.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { LABEL_ATTEMPT_PREFIX } from "../../ui/stations/packing/label/logic/label-attempt.js";
import { LABEL_TEXTS } from "../../ui/stations/packing/label/logic/label-texts.js";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { openPackTisch, simCall } from "./pack-station.js";

const ADMIN = "admin@demo.quarlon.de";
const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

type Json = Record<string, any>;

let page: Page;
let order: { id: string; number: string };

const sim = (method: string, path: string, body?: unknown): Promise<Json> => simCall(station.server, method, path, body);

/** An open domestic order made to measure: light articles, so the profile proposes DHL Kleinpaket. */
async function packOrder(lines: { sku: string; qty: number }[]): Promise<{ id: string; number: string }> {
  return sim("POST", "orders/pack-order", { lines }) as Promise<{ id: string; number: string }>;
}

const bookings = async () => (await sim("GET", `carriers/bookings?orderId=${order.id}`)).count as number;
const path = (request: Request) => new URL(request.url()).pathname;
const isLabelPost = (request: Request) =>
  request.method() === "POST" && /^\/api\/orders\/[^/]+\/(shipping|dhl)-labels$/.test(path(request)) && !request.url().includes("validate=");
const isOrderPatch = (request: Request) => request.method() === "PATCH" && path(request) === `/api/orders/${order.id}`;
const toast = (text: string) => page.locator(".toast", { hasText: text });

/** Every label booking the page sends, from now on. */
function recordLabelPosts(): Request[] {
  const posts: Request[] = [];
  page.on("request", (request) => void (isLabelPost(request) && posts.push(request)));
  return posts;
}

/** The next label booking reaches the server, which books it; its answer never reaches the page. */
async function loseAnswer(afterBooking: () => void): Promise<void> {
  await page.route(
    `**/api/orders/${order.id}/shipping-labels`,
    async (route) => {
      await route.fetch();
      afterBooking();
      await route.abort("connectionreset");
    },
    { times: 1 },
  );
}

/** Opens the order by its number; `profile`: wait for the shipping profile's answer, which may change the carrier. */
async function openOrder({ profile = true } = {}): Promise<void> {
  const decided = profile ? page.waitForResponse((response) => path(response.request()) === "/api/tenant/shipping/decide") : null;
  await page.fill(".scan-input", order.number);
  await page.press(".scan-input", "Enter");
  await page.waitForSelector(".pack-scan-input:not([disabled])");
  await page.waitForSelector(".carrier-card .carrier-tile");
  await decided;
}

async function scan(code: string): Promise<void> {
  await page.fill(".pack-scan-input", code);
  await page.press(".pack-scan-input", "Enter");
}

/**
 * Scans every unit, chooses the carrier and weighs the parcel as expected (articles and packing
 * material, plus `extraG`), so nothing is left open; the label button is then ready.
 */
async function packAndWeigh(codes: string[], carrier: string, extraG = 0): Promise<void> {
  if (carrier !== "dhl") {
    await page.click(`.carrier-tile[data-carrier="${carrier}"]`);
    await page.waitForSelector(`.carrier-tile.is-selected[data-carrier="${carrier}"]`);
  }
  for (const code of codes) await scan(code);
  await page.fill(".pack-weight-input", "1");
  const deviation = await page.waitForSelector(".finish-blocker:has-text('statt')");
  const expected = Number(/statt (\d+) g/.exec((await deviation.textContent()) ?? "")![1]);
  await page.fill(".pack-weight-input", String(expected + extraG));
  await page.waitForSelector(".finish-label-button:not([disabled]):text-is('⎙ Label erstellen & abschließen')");
}

/** "⎙ Label erstellen & abschließen", then the confirmation. */
async function confirmLabel(): Promise<void> {
  await page.click(".finish-label-button");
  await page.waitForSelector(".modal-title:text-is('Label erstellen?')");
  await page.click(".modal-foot button:text-is('OK')");
}

beforeEach(async () => {
  await station.page.clock.install();
  page = await openPackTisch(station, { email: ADMIN });
});

describe("label at the packing table", () => {
  it("a GLS order packed and weighed: one booking with the expected body, SHIPPED and COMPLETED on the server, the finish block in its boxes, the order gone from the queue", async () => {
    order = await packOrder([
      { sku: "KS-03", qty: 1 },
      { sku: "LL-RT", qty: 1 },
    ]);
    await openOrder();
    await packAndWeigh(["KS-03", "LL-RT"], "gls");
    const posts = recordLabelPosts();
    const patched = page.waitForResponse((response) => isOrderPatch(response.request()));

    await page.click(".finish-label-button");
    expect(await page.textContent(".confirm-message")).toBe(
      `Versandlabel für Auftrag ${order.number} über GLS erstellen? Der Auftrag wird als versendet gemeldet.`,
    );
    await page.click(".modal-foot button:text-is('OK')");
    const patch = await patched;
    expect(patch.status()).toBe(200);
    expect(patch.request().postDataJSON()).toEqual({ fulfillment_status: "SHIPPED", status: "COMPLETED" });

    await page.waitForSelector(".finish-block .finish-block-tracking:has-text('Tracking GL')");
    expect(posts).toHaveLength(1);
    expect(path(posts[0])).toBe(`/api/orders/${order.id}/shipping-labels`);
    expect(posts[0].headers()["idempotency-key"]).toBeTruthy();
    const weighed = Number(await page.inputValue(".pack-weight-input"));
    expect(posts[0].postDataJSON()).toMatchObject({
      carrier_code: "gls",
      credential_id: expect.any(String),
      warehouse_id: expect.any(String),
      weight_kg: weighed / 1000,
    });
    expect(await bookings()).toBe(1);
    expect(await page.locator(".finish-block-badge").innerText()).toBe("Versendet");
    expect(await page.locator(".finish-block button").allInnerTexts()).toEqual([
      "⎙ Erneut drucken",
      "⚙ Druck anpassen …",
      "⎙ Lieferschein",
      "▸ Nächsten Auftrag verpacken",
      "▣ Zur Übersicht",
    ]);
    expect(await page.isHidden(".finish-bar")).toBe(true);
    for (const size of [
      { width: 1320, height: 860 },
      { width: 560, height: 700 },
    ]) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page), `${size.width}×${size.height}`).toEqual([]);
    }
    await page.setViewportSize({ width: 1320, height: 860 });
    expect(await page.evaluate((prefix) => Object.keys(localStorage).filter((key) => key.startsWith(prefix)), LABEL_ATTEMPT_PREFIX)).toEqual([]);

    await page.click(".finish-block button:text-is('▣ Zur Übersicht')");
    await page.fill(".queue-search", order.number);
    await page.waitForSelector(".queue-placeholder:not([hidden]) .empty-state");
    expect(await page.locator(".queue-row", { hasText: order.number }).count()).toBe(0);
  });

  it("a double click and Enter while the booking runs book one label", async () => {
    order = await packOrder([{ sku: "KS-03", qty: 1 }]);
    await openOrder();
    await packAndWeigh(["KS-03"], "gls");
    const posts = recordLabelPosts();
    await sim("POST", "faults", { method: "POST", path: `/api/orders/${order.id}/shipping-labels`, delayMs: 1500, times: 1 });

    await confirmLabel();
    await page.waitForSelector(".finish-label-button:text-is('Label wird erstellt …')");
    await page.dblclick(".finish-label-button", { force: true });
    await page.keyboard.press("Enter");
    await page.waitForSelector(".finish-block");
    expect(posts).toHaveLength(1);
    expect(await bookings()).toBe(1);
  });

  it.each([
    ["shipped", { ship: true }, LABEL_TEXTS.alreadyShipped, true],
    ["cancelled", { cancel: true }, LABEL_TEXTS.cancelled, false],
  ])("an order %s behind the station's back gets no label", async (_name, change, text, shownShipped) => {
    order = await packOrder([{ sku: "KS-03", qty: 1 }]);
    await openOrder();
    await packAndWeigh(["KS-03"], "gls");
    await sim("POST", "orders/touch", { ids: [order.id], ...change });
    const posts = recordLabelPosts();

    await confirmLabel();
    await toast(text).waitFor();
    expect(posts).toEqual([]);
    expect(await bookings()).toBe(0);
    expect(await page.locator(".finish-block").count()).toBe(shownShipped ? 1 : 0);
  });

  it("the answer lost after the booking, the order unreadable for a moment: the packer is told, and the next press finds the label instead of booking again", async () => {
    order = await packOrder([{ sku: "KS-03", qty: 1 }]);
    await openOrder();
    await packAndWeigh(["KS-03"], "gls");
    const posts = recordLabelPosts();
    // The server books, the answer is lost on the way back, and right after it the order cannot
    // be read either. (A devserver fault that drops the connection is no lost answer here:
    // Chromium sends a POST again by itself when a kept-alive connection is reset.)
    let unreadable = false;
    await loseAnswer(() => (unreadable = true));
    await page.route(`**/api/orders/${order.id}`, (route) => (unreadable && route.request().method() === "GET" ? route.abort() : route.continue()));

    await confirmLabel();
    await toast(LABEL_TEXTS.outcomeUnknown).waitFor();
    expect(await page.locator(".finish-block").count()).toBe(0);
    expect(await bookings()).toBe(1);

    unreadable = false;
    await confirmLabel();
    await page.waitForSelector(".finish-block .finish-block-tracking:has-text('Tracking GL')");
    await toast("Label am Auftrag gefunden").waitFor();
    expect(posts).toHaveLength(1);
    expect(await bookings()).toBe(1);
  });

  it("the server books and its answer is replaced by a gateway time-out: the station re-reads the order and takes the label found there, booked once", async () => {
    order = await packOrder([{ sku: "KS-03", qty: 1 }]);
    await openOrder();
    await packAndWeigh(["KS-03"], "gls");
    const posts = recordLabelPosts();
    await sim("POST", "faults", { method: "POST", path: `/api/orders/${order.id}/shipping-labels`, after: true, status: 504, times: 1 });

    await confirmLabel();
    await page.waitForSelector(".finish-block .finish-block-tracking:has-text('Tracking GL')");
    await toast("Label am Auftrag gefunden").waitFor();
    expect(posts).toHaveLength(1);
    expect(await bookings()).toBe(1);
  });

  it("a booking whose answer never came keeps its key across a reload: the repeat is the same request, and the server books once", async () => {
    order = await packOrder([{ sku: "KS-03", qty: 1 }]);
    await openOrder();
    await packAndWeigh(["KS-03"], "gls");
    const posts = recordLabelPosts();
    // The connection breaks before the server books anything.
    await page.route(`**/api/orders/${order.id}/shipping-labels`, (route) => route.abort("connectionreset"), { times: 1 });
    await confirmLabel();
    await toast(LABEL_TEXTS.outcomeUnknown).waitFor();
    const stored = await page.evaluate((key) => localStorage.getItem(key), LABEL_ATTEMPT_PREFIX + order.id);
    expect(JSON.parse(stored!)).toMatchObject({ orderId: order.id, carrier: "gls", idempotencyKey: posts[0].headers()["idempotency-key"] });

    // A reload at the start view, as after a crash of the station.
    await page.goto(`${station.server.url}/#pack`);
    await page.reload();
    await page.waitForSelector(".queue-rows .queue-row");
    // The packer's choice of GLS for this order is remembered on the device: no new profile answer.
    await openOrder({ profile: false });
    await packAndWeigh(["KS-03"], "gls", 20);
    await confirmLabel();
    await page.waitForSelector(".finish-block");
    expect(posts).toHaveLength(2);
    expect(posts[1].headers()["idempotency-key"]).toBe(posts[0].headers()["idempotency-key"]);
    // The repeat is the booking as first sent, not the weight typed after the reload.
    expect(posts[1].postData()).toBe(posts[0].postData());
    expect(await bookings()).toBe(1);
  });

  it("a carrier answer with tracking but without label: the error, no finish block, nothing marked shipped", async () => {
    order = await packOrder([{ sku: "KS-03", qty: 1 }]);
    await openOrder();
    await packAndWeigh(["KS-03"], "gls");
    await sim("POST", "carriers/next-label", { carrier: "gls" });
    const patches: Request[] = [];
    page.on("request", (request) => void (isOrderPatch(request) && patches.push(request)));

    await confirmLabel();
    await toast("Carrier hat Tracking erstellt, aber kein Label geliefert.").waitFor();
    expect(await page.locator(".finish-block").count()).toBe(0);
    expect(patches).toEqual([]);
    expect(await bookings()).toBe(1);
  });

  it("DHL for one of two lines: the label lists that line only, and the order stays in the queue", async () => {
    order = await packOrder([
      { sku: "KS-03", qty: 1 },
      { sku: "LL-RT", qty: 1 },
    ]);
    await openOrder();
    await page.locator(".pack-line", { hasText: "LL-RT" }).locator(".pack-line-check input").uncheck();
    await packAndWeigh(["KS-03"], "dhl");
    const posts = recordLabelPosts();

    await confirmLabel();
    await page.waitForSelector(".finish-block");
    expect(posts).toHaveLength(1);
    expect(path(posts[0])).toBe(`/api/orders/${order.id}/dhl-labels`);
    const products = posts[0].postDataJSON().packagesWithProducts[0].products;
    expect(products.map((product: Json) => [product.sku, product.quantity])).toEqual([["KS-03", 1]]);

    await page.click(".finish-block button:text-is('▣ Zur Übersicht')");
    await page.fill(".queue-search", order.number);
    await page.locator(".queue-row", { hasText: order.number }).first().waitFor();
  });
});
