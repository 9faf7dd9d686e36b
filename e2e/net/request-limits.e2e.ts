// A burst of server calls from the station in Chromium, as the simulated server sees
// them arrive: never more than 6 at once, never more than 20 starting within a second.
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { launchChromium, openFixturePage, signIn, startAppServer, type AppServer } from "../support/browser.js";

let server: AppServer;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  server = await startAppServer();
  browser = await launchChromium();
  page = await browser.newPage();
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

interface Stats {
  maxInFlight: number;
  maxStartsInWindow: number;
  total: number;
  refused: number;
}

async function stats(windowMs: number): Promise<Stats> {
  const response = await fetch(`${server.url}/__sim/stats?windowMs=${windowMs}`);
  return ((await response.json()) as { data: Stats }).data;
}

it("keeps a burst of 50 requests under 6 in flight and 20 starts per second", async () => {
  const token = await signIn(server, "packer@demo.quarlon.de");
  await openFixturePage(page, server, "");
  await page.evaluate((t) => sessionStorage.setItem("qn:session-token", t), token);
  // Each answer takes a moment, so the limiter's concurrency bound is what holds them back.
  await fetch(`${server.url}/__sim/faults`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ method: "GET", path: "/api/orders", delayMs: 40 }),
  });
  // Open Chromium's connections first, so that arrival follows start closely; then let
  // the limiter's window run empty.
  await page.evaluate(`(async () => {
    const { api } = await import("/core/api/api.js");
    await Promise.all(Array.from({ length: 6 }, (_, i) => api.orders({ page: String(i + 1), perPage: "1", warm: "1" })));
  })()`);
  await page.waitForTimeout(1100);
  await fetch(`${server.url}/__sim/stats/reset`, { method: "POST" });

  // A string, so the page's own module loader resolves the import.
  const answered = await page.evaluate(`(async () => {
    const { api } = await import("/core/api/api.js");
    // Distinct URLs: Chromium would queue identical GETs behind one another itself.
    const calls = Array.from({ length: 50 }, (_, i) => api.orders({ page: String(i + 1), perPage: "1" }).then(() => true));
    return (await Promise.all(calls)).filter(Boolean).length;
  })()`);

  expect(answered).toBe(50);
  // The server stamps a request when its event loop gets to it, which here shares two
  // cores with Chromium and the test runner: arrivals bunch up by tens of milliseconds.
  // A 900 ms window leaves room for that and still catches a limiter that lets more
  // than 20 start per second (unthrottled, this burst starts ~100 per second).
  const seen = await stats(900);
  expect(seen).toMatchObject({ total: 50, refused: 0 });
  expect(seen.maxInFlight).toBeLessThanOrEqual(6);
  expect(seen.maxInFlight).toBeGreaterThan(1);
  expect(seen.maxStartsInWindow).toBeLessThanOrEqual(20);
});
