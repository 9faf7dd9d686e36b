// The printer settings view "Drucker" in Chromium, signed in at the devserver: browser mode, so
// no system printers and no direct printing, but profiles can be prepared.
import { beforeEach, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { signIn, useStationBrowser, type AppServer } from "../support/browser.js";

const PACKER = "packer@demo.quarlon.de";
const SESSION_TOKEN_KEY = "qn:session-token";

const station = useStationBrowser({ viewport: { width: 1320, height: 900 } });
let server: AppServer;
let context: BrowserContext;
let page: Page;
beforeEach(async () => {
  ({ server, context, page } = station);
});

/**
 * Signs the packer in and opens the printer settings: the token goes where browser mode keeps it,
 * the station warehouse where the station keeps it, on the tab's first load only.
 */
async function openPrinterView(): Promise<void> {
  const token = await signIn(server, PACKER);
  await context.addInitScript(
    ({ key, value, warehouseId }) => {
      if (sessionStorage.getItem("e2e:seeded")) return;
      sessionStorage.setItem("e2e:seeded", "1");
      sessionStorage.setItem(key, value);
      localStorage.setItem("wms-pack-warehouse", warehouseId);
    },
    { key: SESSION_TOKEN_KEY, value: token, warehouseId: HAMBURG_WAREHOUSE_ID },
  );
  await page.goto(`${server.url}/#printer`);
  await page.waitForSelector(".profile-card");
}

const text = (selector: string) => page.textContent(selector);
const card = (role: string) => `.profile-card[data-role='${role}']`;
const storedProfiles = () => page.evaluate(() => JSON.parse(localStorage.getItem("wms-printer-profiles") ?? "null"));
const toastMessages = () => page.$$eval(".toast-message", (toasts) => toasts.map((toast) => toast.textContent));

describe("printer settings in browser mode", () => {
  it("says that no printer can be chosen and lets the profiles be prepared", async () => {
    await openPrinterView();
    expect(await text(".topbar-title")).toBe("Drucker");
    expect(await text(".topbar-subtitle")).toBe("Druckprofile je Dokumentrolle");
    expect(await text(".nav-item.is-active")).toContain("Drucker");
    expect(await text(".printer-banner")).toBe(
      "⚠ Browser-Modus: Es können keine System-Drucker gewählt werden (kein Direkt-Druck). In der Desktop-App stehen hier die installierten Drucker zur Auswahl. Profile lassen sich trotzdem vorbereiten (Format/Größe/Kopien).",
    );
    expect(await page.$$eval(".profile-card h3", (titles) => titles.map((title) => title.textContent))).toEqual([
      "Versandlabel",
      "Retourenlabel",
      "Lieferschein",
    ]);
    expect(await page.$$eval(".profile-status", (badges) => badges.map((badge) => badge.textContent))).toEqual(["OS-Dialog", "OS-Dialog", "OS-Dialog"]);
    expect(await page.isDisabled(`${card("label")} .printer-select`)).toBe(true);
    expect(await page.isDisabled(`${card("label")} .test-page-button`)).toBe(true);

    // Switching the delivery note to ZPL takes A4 away and corrects the size.
    await page.selectOption(`${card("slip")} select >> nth=1`, "zpl");
    expect(
      await page.$$eval(`${card("slip")} select >> nth=2`, (selects) => [...(selects[0] as HTMLSelectElement).options].map((option) => option.value)),
    ).toEqual(["4x6", "100x70"]);
    await page.fill(`${card("slip")} input[type='number']`, "2.9");
    await page.press(`${card("slip")} input[type='number']`, "Tab");
    expect(await page.inputValue(`${card("slip")} input[type='number']`)).toBe("2");
    await page.check(`${card("label")} input[type='checkbox']`);

    await page.reload();
    await page.waitForSelector(".profile-card");
    expect(await page.inputValue(`${card("slip")} select >> nth=1`)).toBe("zpl");
    expect(await page.inputValue(`${card("slip")} select >> nth=2`)).toBe("4x6");
    expect(await page.inputValue(`${card("slip")} input[type='number']`)).toBe("2");
    expect(await page.isChecked(`${card("label")} input[type='checkbox']`)).toBe(true);
    expect(await storedProfiles()).toEqual({
      label: { printer: "", format: "zpl", size: "4x6", copies: 1, autoprint: true },
      return: { printer: "", format: "pdf", size: "a4", copies: 1, autoprint: false },
      slip: { printer: "", format: "zpl", size: "4x6", copies: 2, autoprint: false },
    });
  });

  it("carries the former single-printer setting over into the label profile", async () => {
    await context.addInitScript(() => {
      if (localStorage.getItem("e2e:legacy")) return;
      localStorage.setItem("e2e:legacy", "1");
      localStorage.setItem("wms-pack-printer", "Zebra_GK420d");
      localStorage.setItem("wms-pack-zpl", "1");
    });
    await openPrinterView();
    expect(await text(`${card("label")} .profile-status`)).toBe("nicht gefunden");
    expect(await page.$eval(`${card("label")} .printer-select`, (select) => (select as HTMLSelectElement).selectedOptions[0].textContent)).toBe(
      "Zebra_GK420d (nicht gefunden)",
    );
    expect(await page.evaluate(() => localStorage.getItem("wms-pack-printer"))).toBeNull();
    expect((await storedProfiles()).label).toEqual({ printer: "Zebra_GK420d", format: "zpl", size: "4x6", copies: 1, autoprint: false });
  });
});

describe("reprinting a location label in browser mode", () => {
  it("previews a scanned code as a QR code and refuses to print without the desktop app", async () => {
    await openPrinterView();
    expect(await text(".label-preview")).toBe("Code eingeben oder scannen — die Vorschau erscheint hier.");

    // A scanner burst while nothing is focused reaches the card through the station-wide scan. The
    // keys are sent from inside the page in one go, so a busy machine cannot stretch their gaps.
    await page.evaluate(() => {
      (document.activeElement as HTMLElement | null)?.blur();
      for (const key of [..."LU000123", "Enter"]) document.body.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
    });
    expect(await page.inputValue(".reprint-card input[name='code']")).toBe("LU000123");
    expect(await page.getAttribute(".label-preview svg", "aria-label")).toBe("QR-Code zum Foto-Upload");
    const qr = await page.locator(".label-preview svg").boundingBox();
    expect([qr!.width, qr!.height]).toEqual([110, 110]);
    expect(await text(".label-preview-code")).toBe("LU000123");

    await page.fill(".reprint-card input[name='code']", "A-01-Fach ä");
    expect(await text(".label-preview")).toBe("Nur Buchstaben, Ziffern und einfache Satzzeichen (keine Umlaute).");

    await page.selectOption(".reprint-card select[name='kind']", "box");
    await page.fill(".reprint-card input[name='code']", "LU000124");
    await page.click(".reprint-card button:text-is('⎙ Alle 4 Seiten')");
    await expect.poll(toastMessages).toContain("Drucken nur in der Desktop-App möglich.");
  });
});

describe("profile cards side by side", () => {
  // Each card's copies field lies inside its card: a click where the field's spin buttons sat
  // (its right end) and the arrow key change that card's copies and no other card's.
  it.each([
    { width: 1320, height: 900 },
    { width: 980, height: 640 },
  ])("changes only the copies of the card whose field is clicked at $width px", async (size) => {
    await page.setViewportSize(size);
    await openPrinterView();
    const copiesOf = async () =>
      Object.fromEntries(Object.entries((await storedProfiles()) ?? {}).map(([role, profile]) => [role, (profile as { copies: number }).copies]));
    for (const role of ["label", "return", "slip"]) {
      const field = page.locator(`${card(role)} .copies-field input`);
      // In the middle of the window, clear of the browser-mode notice in the corner.
      await field.evaluate((element) => element.scrollIntoView({ block: "center" }));
      const box = (await field.boundingBox())!;
      const cardBox = (await page.locator(card(role)).boundingBox())!;
      expect(box.y + box.height).toBeLessThanOrEqual(cardBox.y + cardBox.height);
      expect(box.x + box.width).toBeLessThanOrEqual(cardBox.x + cardBox.width);
      const before = await copiesOf();
      await page.mouse.click(box.x + box.width - 6, box.y + box.height / 2);
      await page.keyboard.press("ArrowUp");
      await page.keyboard.press("Tab");
      const after = await copiesOf();
      expect(after[role]).toBe((before[role] ?? 1) + 1);
      for (const other of ["label", "return", "slip"].filter((name) => name !== role)) expect(after[other] ?? 1).toBe(before[other] ?? 1);
    }
  });
});
