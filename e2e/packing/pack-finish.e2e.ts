// The finish of the pack view in Chromium against the devserver, as a packer meets it: a parcel
// 25 % heavier than expected is closed only with a reason, recorded once after the label, also
// when the answer to the record is lost; "Automatik" runs the label 1.5 s after everything is
// complete and "Stopp" holds it for this order.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { AUTO_DELAY_MS } from "../../ui/stations/packing/logic/auto-mode.js";
import { computeSig, storageKey } from "../../ui/stations/packing/logic/pack-learn.js";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { demoTenantSession, openPackTisch, PACKER, simCall } from "./pack-station.js";

const ORDER_NUMBER = "#1042"; // one line "KS-03" of 180 g
const CODE = "KS-03";
const DEVIATION = "Gewicht weicht 25 % vom Soll ab (225 g statt 180 g)";
const SIZES = [
  { width: 1320, height: 860 },
  { width: 560, height: 700 },
];

const station = useStationBrowser({ viewport: SIZES[0] });
let page: Page;
let orderId: string;

type Json = Record<string, any>;

/** Reads the devserver as a packer of the demo tenant (a session of its own, not the page's). */
async function serverGet(path: string): Promise<Json> {
  const token = await demoTenantSession(station.server);
  const response = await fetch(`${station.server.url}${path}`, { headers: { Authorization: `Bearer ${token}` } });
  expect(response.status).toBe(200);
  return (await response.json()).data;
}

const sim = (method: string, path: string, body?: unknown): Promise<Json> => simCall(station.server, method, path, body);

const recordedOverrides = async () => (await sim("GET", `pack-overrides?orderId=${orderId}`)).overrides;

async function openOrder(): Promise<void> {
  await page.fill(".queue-search", ORDER_NUMBER);
  await page
    .locator(".queue-row", { has: page.locator(".queue-number", { hasText: ORDER_NUMBER }) })
    .first()
    .click();
  await page.waitForSelector(".pack-scan-input:not([disabled])");
  await page.waitForSelector(".finish-bar");
}

/** Pack learning knows material, dimensions and weight of this order's article; Automatik is on; the weight field starts empty. */
async function openWithReference(): Promise<void> {
  await learnReference();
  await openOrder();
  await page.check(".finish-auto-check");
  await typeWeight("");
}

async function scan(code: string): Promise<void> {
  await page.fill(".pack-scan-input", code);
  await page.press(".pack-scan-input", "Enter");
}

async function typeWeight(grams: string): Promise<void> {
  await page.fill(".pack-weight-input", grams);
}

/** The learned packing reference for the order's one article: material, dimensions and weight. */
async function learnReference(): Promise<void> {
  const order = await serverGet(`/api/orders/${orderId}`);
  const items = order.line_items.map((line: Json) => ({ variantId: line.variant_id, qty: line.quantity }));
  const sig = computeSig(items);
  const aggregate = {
    sig,
    items,
    cartonPresetId: "karton-s",
    lengthMm: 200,
    widthMm: 150,
    heightMm: 100,
    weightG: 180,
    count: 3,
    lastUsed: "2027-03-01T09:00:00Z",
  };
  const learning = { schemaVersion: 1, aggregates: { [sig]: aggregate }, events: [] };
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [storageKey(DEMO_TENANT_ID), JSON.stringify(learning)]);
}

const toast = (text: string) => page.locator(".toast", { hasText: text });
const isOverridePost = (request: Request) => request.method() === "POST" && new URL(request.url()).pathname === `/api/orders/${orderId}/pack-overrides`;
const labelPath = () => new RegExp(`^/api/orders/${orderId}/(shipping|dhl)-labels$`);
const isLabelPost = (request: Request) =>
  request.method() === "POST" && labelPath().test(new URL(request.url()).pathname) && !request.url().includes("validate=");

/** The packer says yes to "Label erstellen?". */
async function confirmLabel(): Promise<void> {
  await page.waitForSelector(".modal-title:text-is('Label erstellen?')");
  await page.click(".modal-foot button:text-is('OK')");
}

beforeEach(async () => {
  // Time runs as usual; the Automatik tests move it on by exactly the stop window.
  await station.page.clock.install();
  page = await openPackTisch(station);
  orderId = (await serverGet(`/api/orders?search=${encodeURIComponent(ORDER_NUMBER)}`)).orders.find((order: Json) => order.order_number === ORDER_NUMBER).id;
});

describe("pack finish", () => {
  it("a parcel 25 % over the expected weight is closed with a reason, the label runs once and the reason is recorded once after it", async () => {
    await openOrder();
    expect(await page.textContent(".finish-blocker")).toBe("Noch 1 Artikel offen");
    await scan(CODE);
    await page.waitForSelector(".finish-count >> text=1 von 1 Artikeln gepackt");
    await typeWeight("225");
    await page.waitForSelector(`.finish-blocker >> text=${DEVIATION}`);
    expect(await page.textContent(".finish-label-button")).toBe("⚠ Trotz offener Punkte abschließen");
    expect(await page.locator(".pack-step").evaluateAll((steps) => steps.map((step) => (step as HTMLElement).dataset.state))).toEqual([
      "done",
      "active",
      "todo",
    ]);

    await page.click(".finish-label-button");
    await page.waitForSelector(".override-dialog");
    expect(await page.textContent(".modal-title")).toBe("Trotz offener Punkte abschließen");
    expect(await page.locator(".override-points li").allTextContents()).toEqual([DEVIATION]);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page)).toEqual([]);
    }
    await page.setViewportSize(SIZES[0]);
    await page.selectOption(".override-reason", "Angabe stimmt, System kennt sie nur nicht");
    await page.fill(".override-note", "Karton mit Kühlakku");

    const posts: Request[] = [];
    const labels: Request[] = [];
    page.on("request", (request) => void (isOverridePost(request) && posts.push(request)));
    page.on("request", (request) => void (isLabelPost(request) && labels.push(request)));
    // A slow label booking (and DHL's address check before it, on the same path): the packer
    // presses Enter and the button again while it runs.
    await sim("POST", "faults", { method: "POST", path: `/api/orders/${orderId}/dhl-labels`, delayMs: 2000, times: 2 });
    const recorded = page.waitForResponse((response) => isOverridePost(response.request()));
    await page.press(".override-note", "Enter");
    await confirmLabel();
    await page.waitForSelector(".finish-label-button:text-is('Label wird erstellt …')");
    await page.keyboard.press("Enter");
    await page.click(".finish-label-button", { force: true });
    expect((await recorded).status()).toBe(201);
    await page.waitForSelector(".finish-block");
    expect(labels).toHaveLength(1);
    expect(posts).toHaveLength(1);
    expect(posts[0].headers()["idempotency-key"]).toBeTruthy();
    expect(await page.locator(".modal").count()).toBe(0);

    expect(await recordedOverrides()).toMatchObject([
      { points: [{ code: "weight-deviation", label: DEVIATION }], reason: "Angabe stimmt, System kennt sie nur nicht", note: "Karton mit Kühlakku" },
    ]);
  });

  it("a lost answer to the override record is not sent again: the protocol goes to the next fallback, and the label still runs", async () => {
    await openOrder();
    await scan(CODE);
    await typeWeight("225");
    await page.waitForSelector(`.finish-blocker >> text=${DEVIATION}`);
    // The server stores the record, but its answer never arrives.
    await sim("POST", "faults", { method: "POST", path: `/api/orders/${orderId}/pack-overrides`, drop: true, after: true });
    const posts: Request[] = [];
    page.on("request", (request) => void (isOverridePost(request) && posts.push(request)));
    const issue = page.waitForResponse((response) => response.request().method() === "POST" && new URL(response.url()).pathname === "/api/tenant/issues");

    await page.click(".finish-label-button");
    await page.click(".modal-foot button >> text=Abschließen und protokollieren");
    await confirmLabel();
    // The packer may not write order notes (owners and admins only), so the protocol becomes an issue.
    expect((await issue).status()).toBe(201);
    await page.waitForSelector(".finish-block");

    expect(posts).toHaveLength(1);
    expect(await recordedOverrides()).toHaveLength(1);
    const { issues } = await serverGet("/api/tenant/issues");
    expect(issues).toHaveLength(1);
    expect(issues[0]).toMatchObject({ category: "SONSTIGES", severity: "LOW", title: `Problem am Packtisch — Auftrag ${ORDER_NUMBER}` });
    expect(issues[0].description).toContain(`Abschluss trotz offener Punkte: ${DEVIATION} · Grund: Kunde wartet — Versandschluss läuft ab · ${PACKER} · `);
  });

  it("Automatik runs the label 1.5 s after the parcel is complete; without a reference the last scan leaves the label to the packer", async () => {
    await openWithReference();
    await scan(CODE);
    await toast("Keine vollständige Gewichts- und Verpackungsreferenz").waitFor();
    expect(await page.isHidden(".finish-auto-pending")).toBe(true);

    await typeWeight("185");
    await page.waitForSelector(".finish-auto-pending:not([hidden]) >> text=Label läuft gleich von selbst …");
    const booked = page.waitForRequest(isLabelPost);
    await page.clock.runFor(AUTO_DELAY_MS);
    // No question: the automatic run books by itself.
    await booked;
    await page.waitForSelector(".finish-auto-pending", { state: "hidden" });
    expect(await page.locator(".modal-title:text-is('Label erstellen?')").count()).toBe(0);
  });

  it("Stopp holds the label of this order, also when the weight changes again", async () => {
    const labels: Request[] = [];
    page.on("request", (request) => void (isLabelPost(request) && labels.push(request)));
    await openWithReference();
    await scan(CODE);
    await typeWeight("185");
    await page.waitForSelector(".finish-auto-pending:not([hidden])");
    await page.click(".finish-auto-stop");
    await page.waitForSelector(".finish-auto-pending", { state: "hidden" });
    await page.clock.runFor(3 * AUTO_DELAY_MS);
    await typeWeight("190");
    await page.clock.runFor(3 * AUTO_DELAY_MS);
    expect(await page.isHidden(".finish-auto-pending")).toBe(true);
    expect(labels).toEqual([]);
  });
});
