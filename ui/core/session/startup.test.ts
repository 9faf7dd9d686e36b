// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { onStationScan } from "../scanner/scan-events.js";
import { KEY_BASE, KEY_TOKEN } from "../storage/session-store.js";
import { BROWSER_MODE_NOTICE } from "./startup.js";
import { BASE_URL, createTestStation, DEMO, HH, settle, toastTexts } from "./session.fixture.js";

let station: ReturnType<typeof createTestStation>;

beforeEach(() => {
  document.body.replaceChildren();
  station = createTestStation();
});

function hooks(isDesktopHost: boolean) {
  let deliver: (code: string) => void = () => {};
  return {
    isDesktopHost,
    prepareShell: vi.fn(),
    startPeriodicUpdateCheck: vi.fn(),
    checkForUpdateSilently: vi.fn(() => Promise.reject(new Error("offline"))),
    startScanner: vi.fn((onScan: (code: string) => void) => (deliver = onScan)),
    removeExpiredLabelFiles: vi.fn(() => Promise.reject(new Error("kein Ordner"))),
    scan: (code: string) => deliver(code),
  };
}

describe("start-up", () => {
  it("without a token shows the login stage with the server address and asks the server nothing", async () => {
    const start = hooks(false);
    await station.controller.start(start);
    expect(station.stage()).toBe("login");
    expect(station.input("baseUrl").value).toBe(BASE_URL);
    expect(station.log).toEqual([]);
    expect(start.prepareShell).toHaveBeenCalled();
    expect(start.startPeriodicUpdateCheck).not.toHaveBeenCalled();
    expect(start.checkForUpdateSilently).toHaveBeenCalled();
    expect(start.removeExpiredLabelFiles).toHaveBeenCalled();
    expect(toastTexts()).toEqual([`Hinweis: ${BROWSER_MODE_NOTICE}`]);
  });

  it("with a stored token resumes the session into the shell (desktop host: periodic update check, no notice)", async () => {
    const { credentials, server, device, shell } = station;
    credentials.set(KEY_TOKEN, "session-token");
    credentials.set(KEY_BASE, "https://other.example.test");
    server.current = DEMO.id;
    device.set("wms-pack-warehouse", "hh");
    const start = hooks(true);
    await station.controller.start(start);
    expect(station.input("baseUrl").value).toBe("https://other.example.test");
    expect(shell.entered).toMatchObject({ tenant: DEMO, warehouse: HH });
    expect(station.stage()).toBeNull();
    expect(start.startPeriodicUpdateCheck).toHaveBeenCalled();
    expect(toastTexts()).toEqual([]);
  });

  it("a resume that fails leaves the login card showing with the reason", async () => {
    station.credentials.set(KEY_TOKEN, "session-token");
    station.server.fault("meTenant", { error: new Error("Netzwerkfehler: offline") });
    await station.controller.start(hooks(true));
    expect(station.stage()).toBe("login");
    expect(station.errorLine()).toBe("Netzwerkfehler: offline");
  });

  it("passes scans on to the view with a confirmation, but drops them while the session changes", async () => {
    const start = hooks(true);
    await station.controller.start(start);
    const scanned: string[] = [];
    onStationScan((code) => scanned.push(code));
    start.scan("4006381333931");
    expect(scanned).toEqual(["4006381333931"]);
    expect(toastTexts()).toEqual(["Scan: 4006381333931"]);

    let release!: () => void;
    const running = station.rt.transitions.run({
      kind: "logout",
      requestLeave: () => true,
      quiesce: () => {},
      work: () => new Promise<void>((resolve) => (release = resolve)),
    });
    await settle();
    start.scan("SKU-1");
    release();
    await running;
    expect(scanned).toEqual(["4006381333931"]);
  });
});
