// The printer settings "Drucker" in the real executable against a private cupsd: the queues of the
// printing system appear as printers, a role is given a printer, and its test page reaches the
// queue's device unchanged, under the job title the station prints with.
import { readFile } from "node:fs/promises";
import { afterAll, beforeAll, expect, it } from "vitest";
import { TEST_PAGE_ZPL, testPagePdfBase64 } from "../../ui/devices/printing/test-page.js";
import { startCupsd, type PrivateCupsd } from "../support/cupsd.js";
import { waitFor } from "../support/processes.js";
import { signInOnCard, useDesktopStation, visibleText } from "../support/desktop-station.js";
import { desktopLayoutProblems } from "../support/layout-check.js";
import type { DesktopSession } from "../support/webdriver.js";

const LABEL_PRINTER = "Etiketten_ZPL";
const OFFICE_PRINTER = "Buero_PDF";

let cupsd: PrivateCupsd;
beforeAll(async () => {
  cupsd = await startCupsd();
  await cupsd.addQueue(LABEL_PRINTER);
  await cupsd.addQueue(OFFICE_PRINTER, { isDefault: true });
});
afterAll(async () => {
  await cupsd?.stop();
});
const station = useDesktopStation({ env: () => cupsd.env });
let desktop: DesktopSession;
beforeAll(() => {
  ({ desktop } = station);
});

const card = (role: string) => `.profile-card[data-role='${role}']`;

/** Opens "Drucker" from the menu and waits until the printer list has been read. */
async function openPrinterView(): Promise<void> {
  await desktop.run(`document.querySelector(".nav-item[data-route='printer']").click(); return true;`);
  expect(await desktop.waitUntil("the printer view", visibleText(".topbar-title"))).toBe("Drucker");
  await desktop.waitUntil("the printer tiles", `return document.querySelectorAll("${card("label")} .choice-tile").length > 0;`);
}

/** Gives a role's card the printer by its tile, then prints the test page and waits for the toast. */
async function printTestPage(role: string, printer: string): Promise<void> {
  await desktop.run(`document.querySelector(${JSON.stringify(`${card(role)} .choice-tile[data-value='${printer}']`)}).click(); return true;`);
  expect(await desktop.run(visibleText(`${card(role)} .profile-status`))).toBe("bereit");
  await desktop.run(`document.querySelector(${JSON.stringify(`${card(role)} .test-page-button`)}).click(); return true;`);
  const toasts = await desktop.waitUntil<string[]>(
    "the test page toast",
    `const texts = [...document.querySelectorAll('.toast-message')].map((toast) => toast.textContent);
     return texts.some((text) => text.includes(${JSON.stringify(printer)})) && texts;`,
  );
  expect(toasts).toContain(`Testseite an „${printer}“ gesendet.`);
}

/** The bytes the queue's device received, once the job has finished. */
async function printedJob(queue: string): Promise<{ title: string; bytes: Buffer }> {
  const [job] = await waitFor("the finished job", async () => {
    const jobs = await cupsd.completedJobs(queue);
    return jobs.length > 0 ? jobs : undefined;
  });
  expect(job.state).toBe("completed");
  return { title: job.title, bytes: await readFile(cupsd.outputFile(queue)) };
}

it("lists the printing system's printers and prints test pages on them", async () => {
  await signInOnCard(desktop);
  await openPrinterView();

  // Both queues are listed with their state; the default one is marked as such.
  const printers = await desktop.run<Array<{ name: string; is_default: boolean; state: string }>>(`return await window.__QUARLON__.invoke('list_printers');`);
  expect([...printers].sort((a, b) => a.name.localeCompare(b.name))).toEqual([
    { name: OFFICE_PRINTER, is_default: true, state: "READY" },
    { name: LABEL_PRINTER, is_default: false, state: "READY" },
  ]);
  const tiles = await desktop.run<string[][]>(`
    return [...document.querySelectorAll("${card("label")} .choice-tile")].map((tile) =>
      [tile.querySelector('.choice-tile-label').textContent, tile.querySelector('.choice-tile-hint').textContent]);`);
  expect(tiles).toEqual([
    ["Kein fester Drucker", "OS-Dialog beim Drucken"],
    ...printers.map((printer) => [printer.name, printer.is_default ? "Standarddrucker" : "System-Drucker"]),
  ]);
  expect(await desktop.run(`return [...document.querySelectorAll('.profile-status')].map((badge) => badge.textContent);`)).toEqual([
    "OS-Dialog",
    "OS-Dialog",
    "OS-Dialog",
  ]);
  expect(await desktop.run(visibleText(".printer-banner"))).toBe(false);

  // The label role prints ZPL: the label printer receives the bytes unfiltered, as a raw job.
  await printTestPage("label", LABEL_PRINTER);
  const label = await printedJob(LABEL_PRINTER);
  expect(label.title).toBe("WMS Versandlabel (ZPL)");
  expect(label.bytes.toString("utf8")).toBe(TEST_PAGE_ZPL);

  // The return label role prints PDF: the test page document reaches the office printer.
  await printTestPage("return", OFFICE_PRINTER);
  const returnLabel = await printedJob(OFFICE_PRINTER);
  expect(returnLabel.title).toBe("WMS Versandlabel");
  expect(returnLabel.bytes.equals(Buffer.from(testPagePdfBase64(), "base64"))).toBe(true);

  // The choices are the station's profiles: they survive a restart of the program.
  await desktop.restart();
  await desktop.waitUntil("the resumed shell", visibleText(".tenant-badge"));
  await openPrinterView();
  expect(
    await desktop.run(`return [...document.querySelectorAll('.profile-card')].map((card) =>
    [card.dataset.role, card.querySelector('.choice-tile.is-selected .choice-tile-label').textContent, card.querySelector('.profile-status').textContent]);`),
  ).toEqual([
    ["label", LABEL_PRINTER, "bereit"],
    ["return", OFFICE_PRINTER, "bereit"],
    ["slip", "Kein fester Drucker", "OS-Dialog"],
  ]);
});

it("keeps a queue with a very long name inside the cards and the top bar, at 1320×860 and 980×640", async () => {
  const longQueue = "Lagerhalle_Nord_Packtisch_03_Zebra_ZT411_Thermotransfer_Etikettendrucker_Rolle_links";
  await cupsd.addQueue(longQueue);
  await desktop.run(`document.querySelector(".nav-item[data-route='scale']").click(); return true;`);
  await openPrinterView();
  await desktop.run(`document.querySelector(${JSON.stringify(`${card("label")} .choice-tile[data-value='${longQueue}']`)}).click(); return true;`);
  expect(await desktop.run(visibleText(".station-chip b:last-of-type"))).toBe(longQueue);
  for (const [width, height] of [
    [1320, 860],
    [980, 640],
  ]) {
    await desktop.setWindowSize(width, height);
    await desktop.waitUntil("the window size", `return innerWidth === ${width} && innerHeight === ${height};`);
    expect(await desktopLayoutProblems(desktop)).toEqual([]);
  }
});
