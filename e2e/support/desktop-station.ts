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

/** Page script: the element's text when it is shown (not inside anything hidden), else false. */
export const visibleText = (selector: string) =>
  `const el = document.querySelector(${JSON.stringify(selector)}); return !!el && !el.closest('[hidden]') && el.textContent;`;

/** Signs in on the login card and picks the station's warehouse; resolves once the shell shows. */
export async function signInOnCard(
  desktop: DesktopSession,
  { email = "packer@demo.quarlon.de", password = "demo1234", warehouse = "Hauptlager Hamburg" } = {},
): Promise<void> {
  await desktop.waitUntil("the login card", visibleText("#login input[name='email']"));
  await desktop.run(
    `const [email, password] = args;
    const set = (name, value) => {
      const input = document.querySelector("#login input[name='" + name + "']");
      input.value = value;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    };
    set('email', email);
    set('password', password);
    [...document.querySelectorAll('#login button')].find((b) => b.textContent === 'Anmelden').click();
    return true;`,
    email,
    password,
  );
  await desktop.waitUntil("the warehouse choice", visibleText("#login [data-stage='warehouse']"));
  await desktop.run(
    `const [warehouse] = args;
    [...document.querySelectorAll("#login [data-stage='warehouse'] .choice-row")]
      .find((row) => row.textContent.includes(warehouse)).click();
    return true;`,
    warehouse,
  );
  await desktop.waitUntil("the shell", visibleText(".tenant-badge"));
}
