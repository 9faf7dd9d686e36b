// The scale settings view "Waage" in Chromium, in browser mode: no host, so no serial port and
// no stream, but the station's configuration is kept in its store across reloads.
import { beforeEach, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { signIn, useStationBrowser, type AppServer } from "../support/browser.js";

const PACKER = "packer@demo.quarlon.de";
const SESSION_TOKEN_KEY = "qn:session-token";
const WAREHOUSE_KEY = "wms-pack-warehouse";
const SCALE_CONFIG_KEY = "wms-scale-config";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });
let server: AppServer;
let context: BrowserContext;
let page: Page;
let pageErrors: string[];
beforeEach(async () => {
  ({ server, context, page } = station);
  pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
});

/**
 * Signs in at a station that stands in Hamburg, seeding the tab's stores on its first load only,
 * so that a reload keeps what the view wrote.
 */
async function openScaleView(storedConfig?: object): Promise<void> {
  const token = await signIn(server, PACKER);
  await context.addInitScript(
    ({ tokenKey, tokenValue, warehouseKey, warehouseId, configKey, config }) => {
      if (sessionStorage.getItem("e2e:seeded")) return;
      sessionStorage.setItem("e2e:seeded", "1");
      sessionStorage.setItem(tokenKey, tokenValue);
      localStorage.setItem(warehouseKey, warehouseId);
      if (config) localStorage.setItem(configKey, config);
    },
    {
      tokenKey: SESSION_TOKEN_KEY,
      tokenValue: token,
      warehouseKey: WAREHOUSE_KEY,
      warehouseId: HAMBURG_WAREHOUSE_ID,
      configKey: SCALE_CONFIG_KEY,
      config: storedConfig ? JSON.stringify(storedConfig) : null,
    },
  );
  await page.goto(`${server.url}/#scale`);
  await page.waitForSelector(".scale-card");
}

const text = (selector: string) => page.textContent(selector);
const stored = () => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? "null"), SCALE_CONFIG_KEY);
const field = (label: string) =>
  page
    .locator(".scale-field", { has: page.locator(`.scale-field-label:text-is("${label}")`) })
    .locator("select, input")
    .first();

describe("scale view in browser mode", () => {
  it("is drawn at once, without port choice, search or test", async () => {
    await openScaleView();
    expect(await text(".topbar-title")).toBe("Waage");
    expect(await text(".nav-item.is-active")).toContain("Waage");
    expect(await page.$(".scale-notice")).toBeNull();
    expect(await text(".scale-status")).toBe("Nicht verbunden");
    expect(await text(".scale-reading")).toBe("— g");
    expect(await text(".scale-port-line")).toBe("Noch kein Anschluss gewählt");
    expect(await field("Serieller Port").isDisabled()).toBe(true);
    expect(await page.isDisabled("button:text-is('Waage finden')")).toBe(true);
    expect(await page.isDisabled("button:text-is('⚖ Test wiegen')")).toBe(true);
    expect(await page.getAttribute("button:text-is('⚖ Test wiegen')", "title")).toBe("Test nur in der Desktop-App möglich.");
    expect(await page.getAttribute(".choice-tile:has-text('KERN DE 24K2A')", "aria-checked")).toBe("true");
    expect(pageErrors).toEqual([]);
  });

  it("writes every input through and shows it again after a reload", async () => {
    await openScaleView();
    await page.click(".choice-tile:has-text('KCP / MT-SICS')");
    await page.click(".scale-advanced summary");
    await field("KCP-Kommando").fill("  si ");
    await field("KCP-Kommando").press("Tab");
    expect(await field("KCP-Kommando").inputValue()).toBe("SI");
    await field("Geschwindigkeit (Baud)").selectOption("4800");
    await field("Mindestlast (g)").fill("40.4");
    await field("Mindestlast (g)").press("Tab");
    expect(await field("Mindestlast (g)").inputValue()).toBe("40");
    await page.fill(".date-input", "31.12.2099");
    await page.press(".date-input", "Tab");
    expect(await text(".scale-calibration")).toBe("Geeicht bis 31.12.2099");
    await page.check(".scale-enable input");
    expect(await stored()).toMatchObject({
      schemaVersion: 2,
      protocol: "kern-kcp",
      command: "SI",
      baud: 4800,
      minLoadG: 40,
      calibratedUntil: "2099-12-31",
      enabled: true,
    });

    await page.reload();
    await page.waitForSelector(".scale-card");
    expect(await page.getAttribute(".choice-tile:has-text('KCP / MT-SICS')", "aria-checked")).toBe("true");
    expect(await field("Geschwindigkeit (Baud)").inputValue()).toBe("4800");
    expect(await field("Mindestlast (g)").inputValue()).toBe("40");
    expect(await page.isChecked(".scale-enable input")).toBe(true);
    expect(await text(".scale-calibration")).toBe("Geeicht bis 31.12.2099");
    expect(pageErrors).toEqual([]);
  });

  it("takes no letters into a load limit: refused as typed, or marked in German, and the stored limit stays", async () => {
    await openScaleView();
    const maxLoad = field("Höchstlast (g)");
    const mark = page.locator(".scale-field:has(.scale-field-label:text-is('Höchstlast (g)')) .field-error");
    const typeAtEnd = async (text: string, enter: (text: string) => Promise<void>) => {
      await maxLoad.focus();
      await page.keyboard.press("End");
      await enter(text);
      await maxLoad.press("Tab");
    };
    await maxLoad.fill("24000");
    await maxLoad.press("Tab");

    for (const enter of [(text: string) => page.keyboard.type(text), (text: string) => page.keyboard.insertText(text)]) {
      // Letters the engine refuses never reach the field.
      await typeAtEnd("abc", enter);
      expect(await maxLoad.inputValue()).toBe("24000");
      expect(await mark.count()).toBe(0);
      // Letters it lets in make the field no number: marked, and the stored limit stays.
      await typeAtEnd("e", enter);
      expect(await mark.textContent()).toBe("Bitte eine Zahl eingeben.");
      expect(await stored()).toMatchObject({ maxLoadG: 24000 });
      await maxLoad.fill("24000");
      await maxLoad.press("Tab");
      expect(await mark.count()).toBe(0);
    }

    // In an empty field the engine reports no change for "1e" (its value stays ""): leaving marks it.
    await maxLoad.fill("");
    await maxLoad.press("Tab");
    expect(await stored()).toMatchObject({ maxLoadG: null });
    await typeAtEnd("1e", (text) => page.keyboard.type(text));
    expect(await mark.textContent()).toBe("Bitte eine Zahl eingeben.");
    expect(await stored()).toMatchObject({ maxLoadG: null });
  });

  it("reads a first-version KCP entry as the standard scale and keeps a port it cannot see", async () => {
    await openScaleView({ protocol: "kern-kcp", port: "/dev/ttyUSB0", enabled: true });
    expect(await page.getAttribute(".choice-tile:has-text('KERN DE 24K2A')", "aria-checked")).toBe("true");
    expect(await text(".scale-status")).toBe("Eingerichtet");
    expect(await text(".scale-port-line")).toBe("Anschluss /dev/ttyUSB0");
    expect(await field("Serieller Port").inputValue()).toBe("/dev/ttyUSB0");
    expect(await page.textContent(".scale-field select option:checked")).toBe("/dev/ttyUSB0 (nicht gefunden)");
  });

  it("warns when the line settings leave 8N1, and is left without errors", async () => {
    await openScaleView();
    await page.click(".scale-advanced summary");
    expect(await text(".scale-profile-note")).toBe("Standardprofil: 8N1 · passive, kontinuierliche Datenausgabe.");
    await field("Stoppbits").selectOption("2");
    expect(await text(".scale-profile-note")).toBe("Achtung: Diese Auswahl weicht vom empfohlenen Standard 8N1 ab.");
    await page.click(".station-chip");
    expect(await text(".topbar-title")).toBe("Drucker");
    expect(await page.$(".scale-card")).toBeNull();
    expect(pageErrors).toEqual([]);
  });
});
