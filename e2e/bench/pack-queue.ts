// The pack queue with 10,000 open orders, in Chromium against the devserver: time from the first
// page request to the whole list drawn, the cost of one quick filter, one facet and one sort
// change over all of them (measured inside the page), the rows in the page against the visible
// rows plus the buffer, the page's memory, and an "order_changed" burst for 500 orders (requests
// made, time until the list is current). Prints figures; asserts nothing.
//   npx tsx e2e/bench/pack-queue.ts [orders] [--profile]
import type { Page } from "playwright-core";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { ROW_BUFFER, ROW_HEIGHT } from "../../ui/stations/packing/logic/queue-window.js";
import { launchChromium, signIn, startAppServer } from "../support/chromium.js";
import { printProfile } from "./page-profile.js";

const args = process.argv.slice(2);
const ORDERS = Number(args.find((arg) => /^\d+$/.test(arg)) ?? 10_000);
/** With --profile: where the time of each change goes (CPU profile and main-thread trace). */
const PROFILE = args.includes("--profile");
const PROFILED = ["draw", "runQueuePipeline", "queueViewModel", "facetOptions", "segmentCounts", "sortFacts", "update", "show", "fit", "scopeOptions"];
const ROUNDS = 7;
const BURST = 500;

const server = await startAppServer();
const browser = await launchChromium();
const sim = async (path: string, body: unknown) => {
  const response = await fetch(`${server.url}/__sim/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
  return (await response.json()).data;
};
const ms = (value: number) => `${value.toFixed(1)} ms`;

try {
  const seeded = await sim("orders/seed", { count: ORDERS, replace: true });
  console.log(`seeded ${seeded.added} orders in the devserver (${seeded.buildMs} ms)`);
  const token = await signIn(server, "packer@demo.quarlon.de");
  await fetch(`${server.url}/api/auth/switch-tenant`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ tenantId: DEMO_TENANT_ID }),
  });
  const context = await browser.newContext({ viewport: { width: 1320, height: 860 } });
  const page: Page = await context.newPage();
  await context.addInitScript(
    ({ token, warehouseId }) => {
      sessionStorage.setItem("qn:session-token", token);
      localStorage.setItem("wms-pack-warehouse", warehouseId);
      // The moment the footer first reports the whole list, and the start of the first page request.
      const marks = ((window as any).__bench = { drawnAt: 0 });
      new MutationObserver(() => {
        if (!marks.drawnAt && /Alle \d+ Aufträge geladen/.test(document.querySelector(".queue-footer")?.textContent ?? "")) marks.drawnAt = performance.now();
      }).observe(document, { subtree: true, childList: true, characterData: true });
    },
    { token, warehouseId: HAMBURG_WAREHOUSE_ID },
  );
  const listRequests: string[] = [];
  let firstPageAt = NaN;
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname !== "/api/orders") return;
    listRequests.push(url.search);
    if (Number.isNaN(firstPageAt) && url.searchParams.get("status") === "PENDING") firstPageAt = Date.now();
  });
  await page.goto(`${server.url}/#pack`);
  await page.waitForFunction(() => (window as any).__bench.drawnAt > 0, null, { timeout: 300_000 });
  const drawnAt = await page.evaluate(() => performance.timeOrigin + (window as any).__bench.drawnAt);
  const load = { firstRequest: firstPageAt, drawn: drawnAt };
  const loaded = Number(/Alle (\d+) Aufträge geladen/.exec(await page.locator(".queue-footer").innerText())![1]);
  const pages = listRequests.filter((search) => search.includes("status=PENDING")).length;
  console.log(`full list: ${loaded} open orders over ${pages} pages, first page request to list drawn ${ms(load.drawn - load.firstRequest)}`);

  /**
   * Runs code in the page and times it: the synchronous redraw, the start of the next frame, and
   * the frame rendered (style, layout and paint done: a task queued from that frame's callback).
   */
  const run = (body: string) =>
    page.evaluate(
      async ({ body }) => {
        const started = performance.now();
        new Function(body)();
        const redrawn = performance.now();
        const nextFrame = await new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())));
        await new Promise<void>((resolve) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve();
          channel.port2.postMessage(null);
        });
        return { redraw: redrawn - started, frame: nextFrame - started, rendered: performance.now() - started };
      },
      { body },
    );
  const cdp = await context.newCDPSession(page);
  const range = (values: number[]) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `${sorted[0].toFixed(1)}/${sorted[Math.floor(sorted.length / 2)].toFixed(1)}/${sorted[sorted.length - 1].toFixed(1)} ms`;
  };
  /** A change measured ROUNDS times, undone in between; it stays applied afterwards. */
  const change = async (label: string, apply: string, undo: string) => {
    const figures: { redraw: number; frame: number; rendered: number }[] = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      if (round > 0) await run(undo);
      figures.push(await run(apply));
    }
    console.log(
      `${label} (min/median/max of ${ROUNDS}): redraw ${range(figures.map((f) => f.redraw))}, next frame ${range(figures.map((f) => f.frame))}, ` +
        `frame rendered ${range(figures.map((f) => f.rendered))} (goal < 50 ms)`,
    );
    if (PROFILE) await printProfile(browser, page, cdp, { step: () => run(apply).then(() => {}), undo: () => run(undo).then(() => {}) }, PROFILED);
  };

  await change(
    'quick filter "Einzelposition"',
    `document.querySelector('.queue-segment[data-segment="single"]').click();`,
    `document.querySelector('.queue-segment[data-segment="all"]').click();`,
  );
  await page.click(".queue-filter-toggle");
  const inland = (on: boolean) => `
    const box = [...document.querySelectorAll('.queue-facet[data-facet="zone"] .queue-facet-option')].find((o) => o.textContent.startsWith("Inland")).querySelector("input");
    box.checked = ${on}; box.dispatchEvent(new Event("change", { bubbles: true }));`;
  await change('facet Zielgebiet "Inland"', inland(true), inland(false));
  const sortBy = (id: string) => `const s = document.querySelector(".queue-sort"); s.value = "${id}"; s.dispatchEvent(new Event("change", { bubbles: true }));`;
  const sortBefore = await page.locator(".queue-sort").inputValue();
  await change('sort "Kanal"', sortBy("channel"), sortBy(sortBefore));

  const rows = await page.evaluate(() => ({
    drawn: document.querySelectorAll(".queue-rows .queue-row").length,
    viewport: document.querySelector<HTMLElement>(".queue-scroll")!.clientHeight,
  }));
  const goal = Math.ceil(rows.viewport / ROW_HEIGHT) + ROW_BUFFER;
  console.log(`rows in the page: ${rows.drawn} (visible ${Math.ceil(rows.viewport / ROW_HEIGHT)} + buffer ${ROW_BUFFER} = ${goal} at the top of the list)`);

  await cdp.send("HeapProfiler.collectGarbage");
  const heap = (await cdp.send("Runtime.getHeapUsage")) as { usedSize: number; totalSize: number };
  console.log(
    `page memory: JS heap used ${(heap.usedSize / 1048576).toFixed(1)} MiB of ${(heap.totalSize / 1048576).toFixed(1)} MiB, DOM nodes ${await page.evaluate(() => document.getElementsByTagName("*").length)}`,
  );

  // Back to the plain list, then 500 orders of it shipped at other stations at once.
  await page.click('.queue-segment[data-segment="all"]');
  const before = listRequests.length;
  const burstStart = Date.now();
  const touched = await sim("orders/touch", { count: BURST, ship: true });
  await page.waitForFunction(
    (n) => document.querySelector(".queue-footer")?.textContent?.includes(`Alle ${n} Aufträge geladen`),
    loaded - touched.changed.length,
    {
      timeout: 120_000,
    },
  );
  const burstMs = Date.now() - burstStart;
  const burstRequests = listRequests.slice(before);
  console.log(
    `"order_changed" burst for ${touched.changed.length} orders: ${burstRequests.length} order requests ` +
      `(${burstRequests.filter((search) => search.includes("ids=")).length} by id, ${burstRequests.filter((search) => search.includes("status=PENDING")).length} full list), list current after ${burstMs} ms`,
  );
} finally {
  await browser.close();
  await server.close();
}
