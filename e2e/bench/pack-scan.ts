// Scan to visible tick in the pack view, in Chromium against the devserver: an order of 200 lines
// (each its own article), scanner bursts typed into the scan field, and per scan the time from the
// last key to the changed row painted (the frame after the change, and a task queued from it).
// The first scan of a code waits for the server to name its variant; a repeat is answered from the
// view's own lookup. Prints figures; asserts nothing.
//   npx tsx e2e/bench/pack-scan.ts [scans] [--profile]
import type { Page } from "playwright-core";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { launchChromium, signIn, startAppServer } from "../support/chromium.js";
import { printProfile } from "./page-profile.js";
import { idleFramesScript, INSTALL_SCAN_MARKS, printScanFigures, RESET_SCAN_MARK, SCAN_MARK, scanCodes, type ScanTiming } from "./scan-marks.js";

const args = process.argv.slice(2);
const LINES = 200;
const SCANS = Math.min(LINES, Number(args.find((arg) => /^\d+$/.test(arg)) ?? 60));
/** With --profile: where the time of one repeated scan goes (CPU profile and main-thread trace). */
const PROFILE = args.includes("--profile");
const PROFILED = ["packByCode", "answer", "setLines", "show", "refresh", "drawTexts", "drawStockBanner", "toast", "lineRow"];
/** A hand scanner's gap between the keys of one code. */
const KEY_GAP_MS = 4;

const server = await startAppServer();
const browser = await launchChromium();
const sim = async (path: string, body: unknown) => {
  const response = await fetch(`${server.url}/__sim/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
  return (await response.json()).data;
};

/** Types one code like the scanner and returns the page's marks for it. */
async function scanOnce(page: Page, code: string): Promise<ScanTiming> {
  await page.evaluate(RESET_SCAN_MARK);
  await page.keyboard.type(code, { delay: KEY_GAP_MS });
  await page.waitForFunction(`${SCAN_MARK} !== null`, null, { timeout: 10_000 });
  return page.evaluate<ScanTiming>(SCAN_MARK);
}

try {
  // The station stays under the server's limit by itself; the benchmark measures the page, not the limit.
  await sim("rate-limit", { maxInFlight: 1000, maxStarts: 100_000 });
  const order = await sim("orders/pack-order", { articles: LINES, qty: 2 });
  const token = await signIn(server, "packer@demo.quarlon.de");
  await fetch(`${server.url}/api/auth/switch-tenant`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ tenantId: DEMO_TENANT_ID }),
  });
  const context = await browser.newContext({ viewport: { width: 1320, height: 860 } });
  await context.addInitScript(
    ({ token, warehouseId }) => {
      sessionStorage.setItem("qn:session-token", token);
      localStorage.setItem("wms-pack-warehouse", warehouseId);
    },
    { token, warehouseId: HAMBURG_WAREHOUSE_ID },
  );
  const page = await context.newPage();
  await page.goto(`${server.url}/#pack`);
  await page.waitForSelector(".queue-rows .queue-row");
  const openedAt = Date.now();
  await page.fill(".scan-input", order.number);
  await page.press(".scan-input", "Enter");
  await page.waitForFunction((lines) => document.querySelectorAll(".pack-lines .pack-line").length === lines, LINES, { timeout: 60_000 });
  console.log(`order ${order.number} with ${LINES} lines (2 pieces each) drawn ${Date.now() - openedAt} ms after the scan of its number`);
  // The pictures of the first rows are there; the rest of the opening's lookups trickle on in the
  // background while the packer scans, as at the station.
  await page.waitForSelector(".pack-line button.pack-line-image img");

  await page.evaluate(INSTALL_SCAN_MARKS);
  await page.focus(".pack-scan-input");

  const codes = scanCodes(LINES, SCANS);
  const cold: ScanTiming[] = [];
  const warm: ScanTiming[] = [];
  for (const code of codes) cold.push(await scanOnce(page, code));
  for (const code of codes) warm.push(await scanOnce(page, code));
  const progress = await page.locator(".pack-progress").innerText();
  printScanFigures(cold, warm, await page.evaluate<number[]>(idleFramesScript(SCANS)), progress);
  if (PROFILE) {
    // A repeated code, undone by "−" on its row, so every round ticks the same line again.
    const code = codes[0];
    console.log(`profile of one repeated scan (${code}):`);
    const minus = page.locator(".pack-line", { hasText: `SKU ${code}` }).locator(".pack-count-minus");
    // The scanner's earlier keys stand in the field already: the step is the last key and what it sets off.
    const lastKey = async () => {
      await page.evaluate(
        (head) => {
          (window as any).__scan.result = null;
          document.querySelector<HTMLInputElement>(".pack-scan-input")!.value = head;
        },
        code.slice(0, -1),
      );
      await page.keyboard.press(code.slice(-1));
      await page.waitForFunction(() => (window as any).__scan.result !== null);
    };
    await printProfile(browser, page, await context.newCDPSession(page), { step: lastKey, undo: () => minus.click() }, PROFILED);
  }
} finally {
  await browser.close();
  await server.close();
}
