// Chromium against the devserver: Debian's Chromium driven by playwright-core (never a
// downloaded browser), and the devserver serving a build of the station application (the test
// run's one build, or a fresh one for a benchmark).
// Free of the test runner, so that benchmarks can use it too.
import { readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { startDevServer, type DevServer } from "../../devserver/server.js";
import { ROOT } from "./paths.js";
import { buildStation, STATION_BUILD_ENV } from "./station-build.js";

export const CHROMIUM = "/usr/bin/chromium";

/** What headless Chromium needs here; playwright adds a fresh temporary --user-data-dir. */
export const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export function launchChromium(): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, headless: true });
}

export interface AppServer {
  url: string;
  devServer: DevServer;
  close(): Promise<void>;
}

/** Serves the test run's build of the station application with a devserver (builds one outside a test run). */
export async function startAppServer(): Promise<AppServer> {
  const shared = process.env[STATION_BUILD_ENV];
  const wwwDir = shared || buildStation();
  const removeOwnBuild = () => {
    if (!shared) rmSync(wwwDir, { recursive: true, force: true });
  };
  try {
    const devServer = await startDevServer({ port: 0, wwwDir });
    return {
      url: devServer.url,
      devServer,
      async close() {
        await devServer.close();
        removeOwnBuild();
      },
    };
  } catch (error) {
    removeOwnBuild();
    throw error;
  }
}

/** The start document's import map (bare module names of vendored code), for fixture pages. */
const IMPORT_MAP = /<script type="importmap">[\s\S]*?<\/script>/.exec(readFileSync(join(ROOT, "ui/assets/index.html"), "utf8"))?.[0] ?? "";

/**
 * A blank document on the devserver's origin, without the station application running in it,
 * for fixtures that import the application's modules (`import("/core/kit/index.js")`).
 */
export async function openFixturePage(page: Page, server: AppServer, body: string): Promise<void> {
  await page.goto(`${server.url}/assets/css/app.css`);
  await page.setContent(
    `<!doctype html><html lang="de"><head>${IMPORT_MAP}<link rel="stylesheet" href="/assets/css/app.css"></head><body>${body}</body></html>`,
  );
}

/** Signs a demo user in at the devserver and returns the session token. */
export async function signIn(server: AppServer, email: string, password = "demo1234"): Promise<string> {
  const response = await fetch(`${server.url}/api/auth/sign-in/email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password }),
  });
  const token = response.headers.get("set-auth-token");
  if (!response.ok || !token) throw new Error(`sign-in of ${email} failed with HTTP ${response.status}`);
  return token;
}

/** Where the browser-mode store keeps the session token, and the device keeps the station warehouse. */
export const SESSION_TOKEN_KEY = "qn:session-token";
export const STATION_WAREHOUSE_KEY = "wms-pack-warehouse";

/**
 * Puts the token where the browser-mode store keeps it and, if given, the station warehouse where
 * the station keeps it (the device's local storage), on the tab's first load only.
 */
export async function storeSessionOnFirstLoad(context: BrowserContext, token: string, warehouseId?: string | null): Promise<void> {
  await context.addInitScript(
    ({ tokenKey, token, warehouseKey, warehouseId }) => {
      if (sessionStorage.getItem("e2e:seeded")) return;
      sessionStorage.setItem("e2e:seeded", "1");
      sessionStorage.setItem(tokenKey, token);
      if (warehouseId) localStorage.setItem(warehouseKey, warehouseId);
    },
    { tokenKey: SESSION_TOKEN_KEY, token, warehouseKey: STATION_WAREHOUSE_KEY, warehouseId: warehouseId ?? null },
  );
}
