// Station time around a label, in Chromium against the devserver: a GLS order packed and weighed,
// the packer confirms "Label erstellen?", and the page measures (1) from that key press to the
// booking request sent, minus the server's time for the requests the station waits on before it
// (the fresh look at the order), and (2) from the booking's answer to the label handed to printing
// (auto-print on; in the browser the print dialog with the document). Prints figures; asserts nothing.
//   npx tsx e2e/bench/label-time.ts [rounds]
import type { Page } from "playwright-core";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { launchChromium, signIn, startAppServer } from "../support/chromium.js";

const ROUNDS = Number(process.argv[2] ?? 12);

const server = await startAppServer();
const browser = await launchChromium();
const sim = async (path: string, body: unknown) => {
  const response = await fetch(`${server.url}/__sim/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
  return (await response.json()).data;
};

function summary(values: number[]): string {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(1);
  return `p50 ${at(0.5)} ms, p95 ${at(0.95)} ms, max ${sorted.at(-1)!.toFixed(1)} ms (${sorted.length} labels)`;
}

interface Round {
  /** Key press to booking request sent, without the server's share of the requests in between. */
  toRequest: number;
  /** The server's share that was left out. */
  serverBefore: number;
  /** Booking answer received to the label handed to printing. */
  toPrint: number;
}

/** Opens a fresh order, packs and weighs it for GLS, and measures one label. */
async function labelOnce(page: Page): Promise<Round> {
  const order = await sim("orders/pack-order", { lines: [{ sku: "KS-03", qty: 1 }] });
  await page.fill(".scan-input", order.number);
  await page.press(".scan-input", "Enter");
  await page.waitForSelector(".carrier-card .carrier-tile[data-carrier='gls']");
  await page.click(".carrier-tile[data-carrier='gls']");
  await page.fill(".pack-scan-input", "KS-03");
  await page.press(".pack-scan-input", "Enter");
  await page.fill(".pack-weight-input", "1");
  const blocker = await page.waitForSelector(".finish-blocker:has-text('statt')");
  const expected = /statt (\d+) g/.exec((await blocker.textContent()) ?? "")![1];
  await page.fill(".pack-weight-input", expected);
  await page.waitForSelector(".finish-label-button:not([disabled]):text-is('⎙ Label erstellen & abschließen')");
  await page.click(".finish-label-button");
  await page.waitForSelector(".modal-title:text-is('Label erstellen?')");

  // In the page: the key press, the resource timings of every request after it, and the label handed to printing.
  await page.evaluate(() => {
    const marks = ((window as any).__label = { key: 0, printed: 0 });
    // The page's earlier requests would fill the timing buffer before the booking is in it.
    performance.clearResourceTimings();
    performance.setResourceTimingBufferSize(10_000);
    document.addEventListener("keydown", (event) => event.key === "Enter" && (marks.key = performance.now()), { capture: true, once: true });
    new MutationObserver((_, observer) => {
      if (!document.querySelector(".modal .pdf-frame")) return;
      marks.printed = performance.now();
      observer.disconnect();
    }).observe(document.body, { subtree: true, childList: true });
  });
  await page.focus(".modal-foot button:text-is('OK')");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => (window as any).__label.printed > 0, null, { timeout: 30_000 });
  const round = await page.evaluate((orderId) => {
    const { key, printed } = (window as any).__label as { key: number; printed: number };
    const requests = performance.getEntriesByType("resource").filter((entry) => entry.startTime >= key) as PerformanceResourceTiming[];
    const booking = requests.find((entry) => new URL(entry.name).pathname === `/api/orders/${orderId}/shipping-labels`)!;
    const before = requests.filter((entry) => entry.responseEnd <= booking.startTime);
    const serverBefore = before.reduce((sum, entry) => sum + (entry.responseEnd - entry.startTime), 0);
    return { toRequest: booking.startTime - key - serverBefore, serverBefore, toPrint: printed - booking.responseEnd };
  }, order.id);
  // Back to the list for the next order.
  await page.click(".modal-foot button:text-is('Schließen')");
  await page.click(".finish-block button:text-is('▣ Zur Übersicht')");
  await page.waitForSelector(".queue-rows .queue-row");
  return round;
}

try {
  await sim("rate-limit", { maxInFlight: 1000, maxStarts: 100_000 });
  const token = await signIn(server, "admin@demo.quarlon.de");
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
  // Auto-print on, as at a station that prints every label at once.
  await page.evaluate(async () => {
    const profiles = await import("/devices/printing/print-profile-store.js" as string);
    profiles.setStationProfile("label", { autoprint: true });
  });
  const rounds: Round[] = [];
  for (let round = 0; round < ROUNDS; round++) rounds.push(await labelOnce(page));
  const measured = rounds.slice(1); // the first label loads the print and label modules
  console.log(`key press to booking request sent, without the server: ${summary(measured.map((r) => r.toRequest))}`);
  console.log(`  server time left out (the fresh look at the order): ${summary(measured.map((r) => r.serverBefore))}`);
  console.log(`booking answer to the label handed to printing: ${summary(measured.map((r) => r.toPrint))}`);
  console.log("goal: each under 50 ms");
} finally {
  await browser.close();
  await server.close();
}
