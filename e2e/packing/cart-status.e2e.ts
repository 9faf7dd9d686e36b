// "Packwagen — Status" in Chromium against the devserver's demo carts, opened with "Alle Wagen" at
// the packing table in Hamburg: a packer sees every cart with its wave, releases stuck carts the
// normal way (one click, one change per step) and may not touch the cart of a cancelled wave with
// picked goods; an admin's emergency release of that cart refuses a wrong scan and frees it with
// the right one.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { CART_IDS } from "../../devserver/data/packwagen/seed-carts.js";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { openPackTisch, PACKER } from "./pack-station.js";

const ADMIN = "admin@demo.quarlon.de";
const SIZES = [
  { width: 1320, height: 860 },
  { width: 980, height: 640 },
];

const station = useStationBrowser({ viewport: SIZES[0] });
let page: Page;

beforeEach(() => {
  page = station.page;
});

const dialog = () => page.locator(".modal .cart-status");
const row = (number: string) => dialog().locator("tbody tr", { has: page.locator("td:first-child", { hasText: new RegExp(`^Nr\\. ${number}$`) }) });
const cell = (number: string, column: number) => row(number).locator(`td:nth-child(${column})`);
const toastTexts = () => page.locator(".toast .toast-message").allTextContents();

/** Opens the dialog from the station cart card and waits until its table is drawn. */
async function openDialog(email: string): Promise<void> {
  await openPackTisch(station, { email });
  await page.locator(".cart-station-card .cart-all").click();
  await dialog().locator(".cart-status-table").waitFor();
}

/** The dialog's layout at both sizes; the packing table behind it is checked by its own tests. */
async function expectDialogLayoutSound(): Promise<void> {
  const behind = await page.addStyleTag({ content: "main.content { visibility: hidden !important; }" });
  for (const size of SIZES) {
    await page.setViewportSize(size);
    expect(await layoutProblems(page)).toEqual([]);
  }
  await page.setViewportSize(SIZES[0]);
  await behind.evaluate((element) => (element as HTMLElement).remove());
}

function statusPosts(): Request[] {
  const seen: Request[] = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && /\/api\/tenant\/packwagen\/[^/]+\/status$/.test(new URL(request.url()).pathname)) seen.push(request);
  });
  return seen;
}

async function serverCart(cartId: string): Promise<{ operational_status: string }> {
  const response = await fetch(`${station.server.url}/__sim/packwagen`);
  const { data } = (await response.json()) as { data: { carts: Array<{ id: string; operational_status: string }> } };
  return data.carts.find((cart) => cart.id === cartId)!;
}

describe("as a packer", () => {
  it("lists the warehouse's carts with their waves and releases stuck carts the normal way", async () => {
    await openDialog(PACKER);
    expect(await page.textContent(".modal-title")).toBe("Packwagen — Status");
    expect(await dialog().locator(".cart-status-counter").textContent()).toBe("8 Wagen");
    expect(await dialog().locator("tbody tr td:first-child").allTextContents()).toEqual([
      "Nr. 1",
      "Nr. 2",
      "Nr. 4",
      "Nr. 5",
      "Nr. 6",
      "Nr. 7",
      "Nr. 3",
      "Nr. 10",
    ]);
    expect(await cell("1", 4).textContent()).toBe("Welle a7e00001 · 3 Auftr. · fertig gepickt");
    // Cart 5's plan names another cart: only its own wave is unknown.
    expect(await cell("5", 4).textContent()).toBe("?");
    expect(await dialog().locator(".cart-status-note").textContent()).toBe("Wellen-Zuordnung konnte nicht geladen werden — Spalte „Welle“ ist ohne Aussage.");
    expect(await cell("4", 5).textContent()).toBe("Admin erforderlich");
    expect(await cell("3", 5).textContent()).toBe("—");
    await expectDialogLayoutSound();

    // The wave on cart 6 is still being picked: the safety text warns in red.
    const posts = statusPosts();
    await row("6").locator("button", { hasText: "Freigeben" }).click();
    const warning = dialog().locator(".cart-reset-warn");
    expect(await warning.textContent()).toMatch(/^Achtung: Welle a7e00006 · 1 Auftr\. · wird gepickt — die Welle ist noch aktiv\./);
    expect(await warning.getAttribute("class")).toContain("is-danger");
    await row("6").locator("button", { hasText: "✓ Freigeben" }).dblclick();
    await expect.poll(() => cell("6", 3).textContent()).toBe("frei");
    expect(posts.map((request) => request.postDataJSON())).toEqual([{ status: "free" }]);
    expect(await toastTexts()).toContain("Wagen Nr. 6 freigegeben.");

    // Cart 2 is on its way: first to the station, then free; the station card drops it.
    expect(await page.locator(".cart-station-card").textContent()).toContain("PU-002");
    await row("2").locator("button", { hasText: "Freigeben" }).click();
    expect(await dialog().locator(".cart-reset-warn").textContent()).toMatch(/hängt noch an diesem Wagen\. Nicht gepackte Aufträge bleiben UNSHIPPED/);
    await row("2").locator("button", { hasText: "✓ Freigeben" }).click();
    await expect.poll(() => serverCart(CART_IDS.transitPerVariant)).toMatchObject({ operational_status: "free" });
    expect(posts.slice(1).map((request) => request.postDataJSON())).toEqual([{ status: "at_station" }, { status: "free" }]);
    await expect.poll(() => page.locator(".cart-station-card").textContent()).not.toContain("PU-002");
  });
});

describe("as an admin", () => {
  it("the emergency release refuses a wrong scan and frees the cart with the right one", async () => {
    await openDialog(ADMIN);
    const preview = page.waitForResponse((response) => response.url().endsWith(`/api/tenant/packwagen/${CART_IDS.cancelledWithGoods}/emergency-release`));
    await row("4").locator("button", { hasText: "Notfallfreigabe prüfen" }).click();
    await preview;
    const check = dialog().locator(".cart-check");
    await check.locator(".cart-check-form").waitFor();
    expect(await row("4").locator("button").textContent()).toBe("Prüfung geöffnet");
    expect(await check.locator(".cart-check-badges .badge").allTextContents()).toEqual(["2 Stk gepickt", "3 Aufträge geprüft", "Digitaler Inhalt: 0"]);
    expect(await check.locator("tbody tr td:first-child").allTextContents()).toEqual(["MG-120", "GH-S", "#2102", "#1047", "WC-20452"]);
    expect(await check.locator(".cart-check-barcode").getAttribute("placeholder")).toBe("Wagen scannen (PU-004)");
    await expectDialogLayoutSound();

    const release = check.locator("button", { hasText: "Geprüft freigeben" });
    await check.locator(".cart-check-reason").fill("  Welle storniert, Wagen kontrolliert  ");
    await check.locator(".cart-check-empty").check();
    for (const wrong of ["PU-005", "PU -004", "PU-0044"]) {
      await check.locator(".cart-check-barcode").fill(wrong);
      expect(await release.isDisabled()).toBe(true);
    }
    // The scanner types the code and ends it with Enter.
    await check.locator(".cart-check-barcode").fill("");
    await check.locator(".cart-check-barcode").pressSequentially("PU-004");
    await check.locator(".cart-check-barcode").press("Enter");
    expect(await release.isDisabled()).toBe(false);

    const posted = page.waitForRequest((request) => request.method() === "POST" && request.url().endsWith("/emergency-release"));
    await release.click();
    expect((await posted).postDataJSON()).toEqual({ barcode: "PU-004", physicalEmptyConfirmed: true, reason: "Welle storniert, Wagen kontrolliert" });
    await expect.poll(() => cell("4", 3).textContent()).toBe("frei");
    expect(await toastTexts()).toContain("Wagen Nr. 4 geprüft freigegeben (3 Aufträge).");
    expect(await serverCart(CART_IDS.cancelledWithGoods)).toMatchObject({ operational_status: "free" });
  });
});
