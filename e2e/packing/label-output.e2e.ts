// Label output in Chromium: the reprint card of the start view as a packer uses it (browser
// mode: the label shows in the print dialog), and the one-off print adjustment on a fixture page
// with a recording stand-in for the desktop host, so the settings of the silent print are seen.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { makePdf } from "../../devserver/data/documents/pdf.js";
import { demoId } from "../../devserver/data/ids.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { openFixturePage, useStationBrowser, type AppServer } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { openPackTisch } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });
let server: AppServer;
let page: Page;
beforeEach(() => {
  ({ server, page } = station);
});

const LABEL_PDF = makePdf({ widthMm: 101.6, heightMm: 152.4, lines: ["DHL Paket", "00340434161094042557"] }).toString("base64");
const SHIPPED_ORDER = demoId("order", 3); // #1043
const LAST_LABEL = { orderId: SHIPPED_ORDER, number: "#1043", trackingNumber: "00340434161094042557", at: Date.parse("2027-03-01T09:30:00Z") };

/** The station's last label and, unless `expiresAt` is null, its entry in the browser-mode label store. */
async function seedLastLabel(expiresAt: number | null): Promise<void> {
  await station.context.addInitScript(
    ({ last, pdf, expiresAt }) => {
      if (sessionStorage.getItem("e2e:labels")) return;
      sessionStorage.setItem("e2e:labels", "1");
      localStorage.setItem("packtisch.lastLabel", JSON.stringify(last));
      if (expiresAt !== null) {
        const entry = { trackingNumber: last.trackingNumber, labelBase64: pdf, labelMime: "application/pdf", format: "pdf", expiresAt };
        localStorage.setItem("qn.labels", JSON.stringify({ [last.orderId]: entry }));
      }
    },
    { last: LAST_LABEL, pdf: LABEL_PDF, expiresAt },
  );
}

const card = ".last-label-card";
const SIZES = [
  { width: 1320, height: 860 },
  { width: 560, height: 700 },
];

/** No overflow or overlap at the usual window and a narrow one; back to the usual size after. */
async function checkLayout(name: string): Promise<void> {
  for (const size of SIZES) {
    await page.setViewportSize(size);
    expect(await layoutProblems(page), `${name} at ${size.width}×${size.height}`).toEqual([]);
    if (process.env.E2E_SCREENSHOTS) await page.screenshot({ path: `${process.env.E2E_SCREENSHOTS}/${name}-${size.width}.png` });
  }
  await page.setViewportSize(SIZES[0]);
}

describe("the card 'Letztes Label erneut drucken'", () => {
  it("without a label of this station: the text says so and the button is disabled", async () => {
    await openPackTisch(station);
    expect(await page.textContent(`${card} .last-label-line`)).toBe("Noch kein Label an dieser Station erzeugt.");
    expect(await page.isDisabled(`${card} button`)).toBe(true);
  });

  it("reprints the stored label: in the browser the print dialog shows the PDF, no new shipment", async () => {
    await seedLastLabel(Date.now() + 86_400_000);
    await openPackTisch(station);
    expect(await page.textContent(`${card} .last-label-line`)).toMatch(/^Auftrag #1043 · 00340434161094042557 · 01\.03\.27, \d\d:30$/);
    expect(await page.textContent(`${card} .last-label-note`)).toBe("Dieselbe Sendungsnummer — das alte Etikett darf nicht mehr aufs Paket.");
    const bookings: string[] = [];
    page.on("request", (request) => {
      if (request.method() !== "GET") bookings.push(request.url());
    });
    await page.click(`${card} button`);
    const dialog = await page.waitForSelector(".modal:has(.pdf-frame)");
    expect(await dialog.$eval(".modal-title", (title) => title.textContent)).toBe("Label — 00340434161094042557");
    const frame = await dialog.$eval(".pdf-frame", (element) => {
      const box = element.getBoundingClientRect();
      return { src: (element as HTMLIFrameElement).src, heightShare: box.height / window.innerHeight };
    });
    expect(frame.src).toMatch(/^blob:/);
    expect(frame.heightShare).toBeCloseTo(0.72, 2);
    // The document behind the frame is the stored label, byte for byte.
    const shown = await page.evaluate(async (url) => {
      const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
      return btoa(String.fromCharCode(...bytes));
    }, frame.src);
    expect(shown).toBe(LABEL_PDF);
    expect(await dialog.$$eval(".modal-foot button", (buttons) => buttons.map((button) => button.textContent))).toEqual(["⎙ Erneut drucken", "Schließen"]);
    await checkLayout("print-dialog");
    await page.click(".modal-foot button:text-is('Schließen')");
    await checkLayout("reprint-card");
    await page.waitForSelector(".modal", { state: "detached" });
    expect(bookings).toEqual([]);
  });

  it("after the label store expired: 'nicht mehr im Archiv', no dialog", async () => {
    await seedLastLabel(Date.now() - 1);
    await openPackTisch(station);
    await page.click(`${card} button`);
    const toast = await page.waitForSelector(
      ".toast-warn:has(.toast-message:text-is('Dieses Label liegt nicht mehr im Archiv — den Auftrag unter „Aufträge“ öffnen und dort nachdrucken.'))",
    );
    expect(await toast.$eval(".toast-title", (title) => title.textContent)).toBe("Nachdruck");
    expect(await page.$(".modal")).toBeNull();
  });
});

describe("⎙ Lieferschein after a label", () => {
  it("asks the server for the packing slip of the order and shows the PDF in the print dialog", async () => {
    const created = await fetch(`${server.url}/__sim/orders/pack-order`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ lines: [{ sku: "KS-03", qty: 1 }] }),
    });
    const order = (await created.json()).data as { id: string; number: string };
    await openPackTisch(station);
    await page.fill(".queue-search", order.number);
    await page.locator(".queue-row", { has: page.locator(".queue-number", { hasText: order.number }) }).click();
    await page.click(".pack-line .pack-count-all");
    await page.fill(".pack-weight-input", "180");
    await page.uncheck(".finish-auto-check");
    await page.click(".finish-label-button");
    await page.click(".modal:has(.modal-title:text-is('Label erstellen?')) .modal-foot button.primary");
    // Auto-print is off at this station: the label is not shown, the finish block comes up.
    await page.waitForSelector(".finish-block button:text-is('⎙ Lieferschein')");

    const request = page.waitForRequest((sent) => sent.method() === "POST" && new URL(sent.url()).pathname === "/api/tenant/orders/delivery-notes");
    await page.click(".finish-block button:text-is('⎙ Lieferschein')");
    expect((await request).postDataJSON()).toEqual({ warehouseId: HAMBURG_WAREHOUSE_ID, orderIds: [order.id], includeShipped: true });
    const dialog = await page.waitForSelector(`.modal:has(.modal-title:text-is('Lieferschein — ${order.number}')) .pdf-frame`);
    const shown = await dialog.evaluate(async (frame) => new TextDecoder("latin1").decode(await (await fetch((frame as HTMLIFrameElement).src)).arrayBuffer()));
    expect(shown.startsWith("%PDF-")).toBe(true);
    expect(shown).toContain(`(Lieferschein ${order.number})`);
    expect(shown).toMatch(/\(1 x KS-03 /);
  });
});

/**
 * A page with the label output module and a stand-in for the desktop host that records the print
 * commands; the label profile prints PDF on "Laser" in size 100x70.
 */
async function openAdjustmentFixture(): Promise<void> {
  await openFixturePage(page, server, "");
  await page.evaluate(() => {
    const calls: Array<{ command: string; args: unknown }> = [];
    Object.assign(window, {
      e2eCalls: calls,
      __QUARLON__: {
        version: "e2e",
        invoke: async (command: string, args: unknown) => {
          calls.push({ command, args });
          return null;
        },
      },
    });
    localStorage.setItem("wms-printer-profiles", JSON.stringify({ label: { printer: "Laser", format: "pdf", size: "100x70", copies: 1, autoprint: false } }));
  });
}

async function openAdjustment(labelBase64: string): Promise<void> {
  const shipment = {
    trackingNumber: "T-1",
    labelBase64,
    format: "pdf",
    labelMime: "application/pdf",
    zpl: null,
    returnLabelBase64: null,
    returnTracking: null,
  };
  await page.evaluate(`(async () => {
    const output = await import("/stations/packing/label-output/index.js");
    output.openPrintAdjustment(${JSON.stringify(shipment)});
  })()`);
}

describe("Druck einmalig anpassen", () => {
  it("prints once with the chosen settings and leaves the profile as it was", async () => {
    await openAdjustmentFixture();
    const profileBefore = await page.evaluate(() => localStorage.getItem("wms-printer-profiles"));
    await openAdjustment(LABEL_PDF);
    const dialog = await page.waitForSelector(".modal:has(.print-adjustment)");
    await checkLayout("print-adjustment");
    expect(await dialog.$eval(".modal-title", (title) => title.textContent)).toBe("Druck einmalig anpassen");
    expect(await dialog.$eval(".print-adjustment-note", (note) => note.textContent)).toBe(
      "Diese Korrektur gilt nur für diesen Ausdruck. Das gespeicherte Druckerprofil bleibt unverändert.",
    );
    const chosen = (name: string) => dialog.$eval(`select[name='${name}']`, (select) => (select as HTMLSelectElement).value);
    expect([await chosen("size"), await chosen("scaling"), await chosen("orientation")]).toEqual(["100x70", "fit", "auto"]);
    expect(await dialog.$eval("select[name='scaling']", (select) => [...(select as HTMLSelectElement).options].map((option) => option.text))).toEqual([
      "Einpassen (empfohlen – alles bleibt sichtbar)",
      "Fläche ausfüllen (kann Labelinhalt abschneiden)",
    ]);
    expect(await dialog.$eval("input[name='cropWhitespace']", (box) => (box as HTMLInputElement).checked)).toBe(true);

    await page.selectOption(".modal select[name='size']", "a4");
    await page.selectOption(".modal select[name='scaling']", "fill");
    await page.selectOption(".modal select[name='orientation']", "90");
    await page.click(".modal-foot button:text-is('⎙ Angepasst drucken')");
    await page.waitForSelector(".toast-message:text-is('Label an Drucker gesendet')");
    expect(await page.evaluate(() => (window as unknown as { e2eCalls: unknown[] }).e2eCalls)).toEqual([
      {
        command: "print_pdf_silent",
        args: { printer: "Laser", dataBase64: LABEL_PDF, settings: { size: "a4", scaling: "fill", orientation: "90", cropWhitespace: true } },
      },
    ]);
    expect(await page.$(".modal")).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem("wms-printer-profiles"))).toBe(profileBefore);
  });

  it("is not offered for a picture label", async () => {
    await openAdjustmentFixture();
    await openAdjustment("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==");
    await page.waitForSelector(".toast-message:text-is('Für dieses Label ist keine PDF-Druckanpassung verfügbar.')");
    expect(await page.$(".modal")).toBeNull();
  });
});
