// One instance per user session: a second start of the real program on the same session
// bus brings the running window to the front and ends, instead of opening a second
// station on the same label store. A start that cannot reach the running one over the bus
// is turned away by the user's instance lock.
import { execFile, spawn, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { EXECUTABLE } from "../support/paths.js";
import { startProcess, stopProcess, waitFor } from "../support/processes.js";
import { DesktopSession } from "../support/webdriver.js";
import { listWindows, startXvfb, type Xvfb } from "../support/xvfb.js";

const TITLE = "Quarlon WMS — Packtisch";

let xvfb: Xvfb;
let bus: ChildProcess;
let busAddress: string;

beforeAll(async () => {
  xvfb = await startXvfb();
  // One session bus for both starts, as in a user's desktop session.
  bus = startProcess("dbus-daemon", ["--session", "--nofork", "--print-address=1"]);
  busAddress = await new Promise<string>((resolve, reject) => {
    let text = "";
    bus.stdout!.on("data", (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes("\n")) resolve(text.trim());
    });
    bus.once("exit", (code) => reject(new Error(`dbus-daemon ended with ${code}`)));
  });
});
afterAll(async () => {
  await stopProcess(bus);
  await xvfb?.stop();
});

/** Top-level X windows from the top of the stack down, by name (xwininfo lists them so). */
async function stacking(): Promise<string[]> {
  const { stdout } = await promisify(execFile)("xwininfo", ["-root", "-children"], { env: { ...process.env, DISPLAY: xvfb.display } });
  return [...stdout.matchAll(/0x[0-9a-f]+ "([^"]*)"/g)].map((match) => match[1]);
}

/** The window of `name` is the topmost of the named windows. */
async function isOnTop(name: string): Promise<boolean> {
  const named = (await stacking()).filter((title) => title === TITLE || title === "cover");
  return named[0] === name;
}

describe("a second start in the same session", () => {
  it("raises the running window and ends without opening another", async () => {
    const env = { DBUS_SESSION_BUS_ADDRESS: busAddress };
    const session = await DesktopSession.start({ display: xvfb.display, env });
    // Another program's window covers the station.
    const cover = spawn("xmessage", ["-name", "cover", "-title", "cover", "-geometry", "1600x1000+0+0", "cover"], {
      env: { ...process.env, DISPLAY: xvfb.display },
      stdio: "ignore",
    });
    try {
      await waitFor("the cover window on top", async () => ((await isOnTop("cover")) ? true : undefined));
      await session.run("window.__secondStartProbe = 'first'; return true;");

      const second = await promisify(execFile)(EXECUTABLE, [], {
        env: { ...process.env, DISPLAY: xvfb.display, ...env },
        timeout: 30_000,
      });
      expect(second.stderr).toContain("is already running in this session");

      await waitFor("the station window on top", async () => ((await isOnTop(TITLE)) ? true : undefined));
      expect((await stacking()).filter((title) => title === TITLE)).toHaveLength(1);
      // Still the same program and page, not a fresh start.
      expect(await session.run("return window.__secondStartProbe;")).toBe("first");
    } finally {
      cover.kill();
      await session.close();
    }
  });
});

describe("a second start without a session bus", () => {
  it("is turned away while the first runs for the user, and starts once the first has ended", async () => {
    const home = mkdtempSync(join(tmpdir(), "quarlon-no-bus-"));
    mkdirSync(join(home, "runtime"), { mode: 0o700 });
    const env = {
      ...process.env,
      DISPLAY: xvfb.display,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
      XDG_RUNTIME_DIR: join(home, "runtime"),
      // A bus address nobody listens on: neither start can find the other over the bus.
      DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(home, "no-bus")}`,
      NO_AT_BRIDGE: "1",
    };
    const stationWindows = async () => (await listWindows(xvfb.display)).filter((w) => w.title === TITLE).length;
    const start = () => startProcess(EXECUTABLE, [], { env, stdio: "ignore" });
    let first = start();
    try {
      await waitFor("the first window", async () => ((await stationWindows()) === 1 ? true : undefined), 60_000);
      const second = await promisify(execFile)(EXECUTABLE, [], { env, timeout: 30_000 }).then(
        () => ({ code: 0, stderr: "" }),
        (error: { code: number; stderr: string }) => error,
      );
      expect(second.code).toBe(1);
      expect(second.stderr).toContain("is already running for this user");
      expect(await stationWindows()).toBe(1);

      // The lock ends with the program that held it, however it ended.
      await stopProcess(first);
      first = start();
      await waitFor("the window of the next start", async () => ((await stationWindows()) === 1 ? true : undefined), 60_000);
      await new Promise((r) => setTimeout(r, 1000));
      expect(first.exitCode).toBeNull();
    } finally {
      await stopProcess(first);
      rmSync(home, { recursive: true, force: true });
    }
  }, 180_000);
});
