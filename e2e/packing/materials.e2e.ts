// Packing materials in Chromium against the devserver: a carton made in "Packmittel" reaches the
// tenant's catalogue on the server, comes back with the station's own fields kept, is offered at
// the packing table with its tare in the expected weight, and both places keep their layout at the
// station sizes.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { signIn, useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { openPackTisch, PACKER } from "./pack-station.js";

const station = useStationBrowser({ viewport: { width: 1320, height: 860 } });

/** The tenant's catalogue as the server holds it, read as the packer from outside the page. */
async function serverCatalogue(): Promise<Record<string, unknown>[]> {
  const token = await signIn(station.server, PACKER);
  const response = await fetch(`${station.server.url}/api/tenant/packmittel`, { headers: { Authorization: `Bearer ${token}` } });
  return (await response.json()).data.items;
}

async function openPackmittel(): Promise<Page> {
  const page = await openPackTisch(station, { waitForList: false });
  await page.click('.nav-item[data-route="packmittel"]');
  await page.waitForSelector(".pm-table");
  return page;
}

const editorField = (page: Page, label: string) =>
  page.locator(".modal label.field", { has: page.locator(`.field-label:text-is("${label}")`) }).locator("input");

async function createCarton(page: Page): Promise<void> {
  await page.click("text=+ Packmittel anlegen");
  await editorField(page, "Kürzel").fill("KT9");
  await editorField(page, "Bezeichnung").fill("Testkarton 9");
  await editorField(page, "Länge (mm)").fill("320");
  await editorField(page, "Breite (mm)").fill("240");
  await editorField(page, "Höhe (mm)").fill("120");
  await editorField(page, "Leergewicht (g)").fill("400");
  await page.waitForSelector(".carton-measures:text-is('Gurtmaß 104 cm · Volumen 9,2 l')");
  await page.keyboard.press("Enter");
  await page.waitForSelector('.pm-row[data-id="320x240x120"]');
}

async function expectCleanLayout(page: Page, sizes: { width: number; height: number }[]): Promise<void> {
  for (const size of sizes) {
    await page.setViewportSize(size);
    expect(await layoutProblems(page), `${size.width}×${size.height}`).toEqual([]);
  }
}

describe("packing materials", () => {
  it("a carton made here is on the server after the upload, and the download keeps its tare and code", async () => {
    const page = await openPackmittel();
    await createCarton(page);
    const upload = page.waitForResponse((response) => response.request().method() === "PUT" && response.url().endsWith("/api/tenant/packmittel"));
    await page.click("text=☁ Hochladen");
    expect((await upload).status()).toBe(200);
    await page.waitForSelector(".toast-message:text-is('Packmittel hochgeladen. Leergewicht, Art und Bestand bleiben vorerst an dieser Station.')");

    const onServer = await serverCatalogue();
    expect(onServer.find((row) => row.external_id === "320x240x120")).toEqual({
      external_id: "320x240x120",
      name: "Testkarton 9",
      length_mm: 320,
      width_mm: 240,
      height_mm: 120,
      is_envelope: false,
    });
    expect(onServer.map((row) => row.external_id)).toEqual(["karton-s", "karton-m", "karton-l", "polybeutel", "320x240x120"]);

    // The server forgot tare and code; the download takes name and size from it and keeps them.
    await page.click("text=⬇ Vom Server laden");
    await page.click(".modal button:text-is('Ersetzen')");
    await page.waitForSelector(".toast-message:text-is('Packmittel vom Server geladen.')");
    const row = page.locator('.pm-row[data-id="320x240x120"]');
    expect(await row.locator("td").allInnerTexts()).toEqual(expect.arrayContaining([expect.stringContaining("KT9"), "320 × 240 × 120", "400 g"]));
    await expectCleanLayout(page, [
      { width: 1320, height: 860 },
      { width: 560, height: 700 },
    ]);
    await page.setViewportSize({ width: 1320, height: 860 });
    await page.click(".pm-name:has-text('Testkarton 9')");
    await page.waitForSelector(".modal .carton-editor");
    await expectCleanLayout(page, [
      { width: 1320, height: 860 },
      { width: 560, height: 700 },
    ]);
  });

  it("offers the new carton at the packing table, and its tare joins the expected weight", async () => {
    const page = await openPackmittel();
    await createCarton(page);
    await page.click('.nav-item[data-route="pack"]');
    await page.waitForSelector(".queue-rows .queue-row");
    const number = await page
      .locator(".queue-rows .queue-row .queue-number")
      .first()
      .evaluate((element) => element.firstChild!.textContent!);
    await page.fill(".scan-input", number);
    await page.press(".scan-input", "Enter");
    await page.waitForSelector(".material-card .choice-tile");

    const target = Number(/Erwartet: (\d+) g/.exec(await page.locator(".pack-weight-note").innerText())?.[1]);
    expect(target).toBeGreaterThan(0);
    await page.click(".material-card .choice-tile:has-text('Testkarton 9')");
    expect(await page.locator(".material-dim").evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).value))).toEqual([
      "320",
      "240",
      "120",
    ]);

    // Half again as heavy as articles plus the carton's 400 g: 50 % off with the carton, more without it.
    const weighed = Math.round(1.5 * (target + 400));
    await page.fill(".pack-weight-input", String(weighed));
    await page.waitForSelector(".pack-weight-badge:text-is('Abweichung 50 % — bitte prüfen')");
    await page.selectOption(".material-select", "");
    const withoutCarton = Math.round(((weighed - target) / target) * 100);
    await page.waitForSelector(`.pack-weight-badge:text-is('Abweichung ${withoutCarton} % — bitte prüfen')`);

    // A toast sliding out is no layout: the check looks at the view once they are gone.
    await page.waitForSelector(".toast", { state: "detached" });
    await expectCleanLayout(page, [
      { width: 1320, height: 860 },
      { width: 560, height: 700 },
    ]);
  });
});
