// Chromium tests against the devserver: the set-up fixture of a test file, on top of chromium.ts.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import { launchChromium, startAppServer, type AppServer } from "./chromium.js";

export * from "./chromium.js";

export interface StationBrowser {
  server: AppServer;
  context: BrowserContext;
  page: Page;
}

/**
 * The usual set-up of a browser test file: one fresh build served by the devserver and one
 * Chromium for the file; per test the devserver's state back to its seed (unless
 * `resetServer` is false) and a new context and page. The returned object holds the current
 * ones; it is filled before the file's own `beforeEach` hooks run.
 */
export function useStationBrowser(options: { viewport?: { width: number; height: number }; resetServer?: boolean } = {}): StationBrowser {
  const station = {} as StationBrowser;
  let browser: Browser | undefined;
  beforeAll(async () => {
    station.server = await startAppServer();
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    await station.server?.close();
  });
  beforeEach(async () => {
    if (options.resetServer !== false) await fetch(`${station.server.url}/__sim/reset`, { method: "POST" });
    station.context = await browser!.newContext(options.viewport ? { viewport: options.viewport } : {});
    station.page = await station.context.newPage();
  });
  afterEach(async () => {
    await station.context?.close();
  });
  return station;
}
