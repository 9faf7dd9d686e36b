// Steps through the station in the real executable the way a packer does, for desktop tests.
import { afterAll, beforeAll } from "vitest";
import { startDevServer, type DevServer } from "../../devserver/server.js";
import { WWW_DIR } from "./paths.js";
import { DesktopSession } from "./webdriver.js";
import { startXvfb, type Xvfb } from "./xvfb.js";

export interface DesktopStation {
  xvfb: Xvfb;
  server: DevServer;
  desktop: DesktopSession;
}

/**
 * The usual set-up of a desktop test file: a private X server, the devserver, and the real
 * program (with its own keyring) pointed at it. `env` adds to the program's environment; it is
 * read after the file's earlier `beforeAll` hooks ran, so they can start what it names.
 */
export function useDesktopStation(options: { env?: () => Record<string, string | undefined> } = {}): DesktopStation {
  const station = {} as DesktopStation;
  beforeAll(async () => {
    station.xvfb = await startXvfb();
    station.server = await startDevServer({ port: 0, host: "127.0.0.1", wwwDir: WWW_DIR });
    station.desktop = await DesktopSession.start({
      display: station.xvfb.display,
      keyring: true,
      env: { WMS_API_BASE_URL: station.server.url, ...options.env?.() },
    });
  });
  afterAll(async () => {
    await station.desktop?.close();
    await station.server?.close();
    await station.xvfb?.stop();
  });
  return station;
}

export { signInOnCard, visibleText } from "./desktop-sign-in.js";
