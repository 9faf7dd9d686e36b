// Drives the real executable through WebKit's automation mode: WebKitWebDriver
// starts the program with --automation and speaks W3C WebDriver to us.
import type { ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { EXECUTABLE, WITH_KEYRING } from "./paths.js";
import { processTree } from "./process-tree.js";
import { freePort, startProcess, stopProcess, waitFor } from "./processes.js";

export interface DesktopOptions {
  display: string;
  /** Extra environment of the program (WMS_API_BASE_URL, ...). */
  env?: Record<string, string | undefined>;
  /**
   * The program always runs with its own HOME, XDG folders and session bus; `keyring` puts an
   * unlocked private keyring on that bus, otherwise no Secret Service runs there at all. A
   * DBUS_SESSION_BUS_ADDRESS in `env` names a bus the test runs itself (shared by several
   * programs); HOME and the XDG folders are still private.
   */
  keyring?: boolean;
  executable?: string;
}

export class DesktopSession {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
    private readonly executable: string,
    private sessionId = "",
  ) {}

  static async start(options: DesktopOptions): Promise<DesktopSession> {
    const port = await freePort();
    const env: NodeJS.ProcessEnv = { ...process.env, DISPLAY: options.display, ...options.env };
    for (const [key, value] of Object.entries(env)) if (value === undefined) delete env[key];
    const driverArgs = [`--port=${port}`, "--host=127.0.0.1"];
    let driver: ChildProcess;
    if (options.env?.DBUS_SESSION_BUS_ADDRESS) {
      const home = mkdtempSync(join(tmpdir(), "quarlon-desktop-home-"));
      Object.assign(env, privateFolders(home));
      driver = startProcess("WebKitWebDriver", driverArgs, { env });
      driver.once("exit", () => rmSync(home, { recursive: true, force: true }));
    } else {
      const store = options.keyring ? [] : ["--no-secret-service"];
      driver = startProcess(WITH_KEYRING, [...store, "WebKitWebDriver", ...driverArgs], { env });
    }
    const base = `http://127.0.0.1:${port}`;
    try {
      await waitFor("WebKitWebDriver", async () => ((await fetch(`${base}/status`)).ok ? true : undefined));
      const session = new DesktopSession(driver, base, options.executable ?? EXECUTABLE);
      await session.launch();
      return session;
    } catch (error) {
      await stopProcess(driver);
      throw error;
    }
  }

  /** Polls `body` in the page until it returns something other than null, undefined or false. */
  async waitUntil<T>(what: string, body: string, timeoutMs = 15_000): Promise<T> {
    return waitFor(
      what,
      async () => {
        const value = await this.run<T>(body);
        return value === null || value === false ? undefined : value;
      },
      timeoutMs,
    );
  }

  /**
   * Ends the program and starts it again under the same driver: same environment, same
   * keyring and data folders, as after a restart of the station.
   */
  async restart(): Promise<void> {
    await this.command("DELETE", "").catch(() => undefined);
    await this.launch();
  }

  private async launch(): Promise<void> {
    const created = await request(this.base, "POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary: this.executable, args: ["--automation"] } },
      },
    });
    this.sessionId = (created as { sessionId: string }).sessionId;
    await this.waitForStartDocument();
  }

  /** Runs `body` in the page as an async function; its return value comes back as JSON. */
  async run<T = unknown>(body: string, ...args: unknown[]): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ value }), (error) => done({ error: typeof error === "string" ? error : String(error && error.message || error) }));`;
    const result = (await this.command("POST", "/execute/async", { script, args })) as { value?: T; error?: string };
    if (result.error !== undefined) throw new Error(result.error);
    return result.value as T;
  }

  /** Pids of the programs the driver started (the host and its web engine processes). */
  programPids(): number[] {
    return processTree(this.driver.pid!).filter((pid) => pid !== this.driver.pid);
  }

  /** Sets the window's size; without a window manager (Xvfb) that is the size of the page. */
  async setWindowSize(width: number, height: number): Promise<void> {
    await this.command("POST", "/window/rect", { width, height });
  }

  async url(): Promise<string> {
    return (await this.command("GET", "/url")) as string;
  }

  async close(): Promise<void> {
    // Ending the session closes the window, which ends the program; the driver may
    // then report the window as gone. Either way the driver is stopped.
    await this.command("DELETE", "").catch(() => undefined);
    await stopProcess(this.driver);
  }

  private async waitForStartDocument(): Promise<void> {
    await waitFor("the start document", async () =>
      (await this.run<boolean>("return document.readyState === 'complete' && !!window.__QUARLON__;")) ? true : undefined,
    );
  }

  private command(method: string, path: string, body?: unknown): Promise<unknown> {
    return request(this.base, method, `/session/${this.sessionId}${path}`, body);
  }
}

async function request(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? undefined : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = (await response.json()) as { value: unknown };
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(json.value)}`);
  return json.value;
}

/** HOME and XDG folders inside `home`, as with-keyring.sh sets them. */
function privateFolders(home: string): Record<string, string> {
  const runtime = join(home, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  return {
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_CACHE_HOME: join(home, "cache"),
    XDG_RUNTIME_DIR: runtime,
  };
}
