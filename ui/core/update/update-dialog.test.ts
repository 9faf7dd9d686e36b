// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { closeAllModals } from "../kit/index.js";
import { INSTALL_FAILED, INSTALLED, openUpdateDialog, type InstallDeps } from "./update-dialog.js";
import { downloadAndInstall, MISSING_HANDLE } from "./updater-host.js";
import type { UpdateEvent } from "./update-logic.js";
import { deferred } from "../deferred.fixture.js";

afterEach(() => {
  closeAllModals();
  document.body.innerHTML = "";
});

const label = () => document.querySelector(".update-progress-label")?.textContent;
const bar = () => document.querySelector<HTMLProgressElement>(".update-progress-bar")!;
const buttons = () => [...document.querySelectorAll<HTMLButtonElement>(".modal-foot button")];
const button = (text: string) => buttons().find((b) => b.textContent === text)!;
const toasts = () => [...document.querySelectorAll(".toast")].map((t) => t.textContent);

describe("install dialog", () => {
  it("shows the offer and installs nothing until the packer presses the button", () => {
    const deps: InstallDeps = { install: vi.fn(), relaunch: vi.fn() };
    openUpdateDialog({ rid: 1, version: "1.2.0", currentVersion: "1.1.0", body: "Neu:\r\n- schneller" }, deps);
    expect(document.querySelector(".modal-title")?.textContent).toBe("Update verfügbar");
    expect(document.querySelector(".update-dialog p")?.textContent).toBe("Version 1.2.0 ist verfügbar (installiert: 1.1.0).");
    expect(document.querySelector(".update-notes")?.textContent).toBe("Neu:\n- schneller");
    expect(buttons().map((b) => b.textContent)).toEqual(["Später", "Jetzt aktualisieren"]);
    expect(deps.install).not.toHaveBeenCalled();
    button("Später").click();
    expect(document.querySelector(".modal")).toBeNull();
  });

  it("follows the download, then says it restarts and restarts", async () => {
    const done = deferred();
    let push!: (event: UpdateEvent) => void;
    const deps: InstallDeps = {
      install: vi.fn((_offer, onProgress) => ((push = onProgress), done.promise)),
      relaunch: vi.fn(async () => {}),
    };
    openUpdateDialog({ rid: 7, version: "1.2.0" }, deps);
    button("Jetzt aktualisieren").click();
    expect(buttons().every((b) => b.disabled)).toBe(true);
    expect(label()).toBe("Wird heruntergeladen …");

    push({ event: "Started", data: { contentLength: 3_145_728 } });
    push({ event: "Progress", data: { chunkLength: 1_048_576 } });
    expect(label()).toBe("Wird heruntergeladen … 33% (1 MB / 3 MB)");
    expect(bar().value).toBe(33);
    push({ event: "Finished" });
    expect(label()).toBe("Wird heruntergeladen … 100% (3 MB / 3 MB)");

    done.resolve();
    await vi.waitFor(() => expect(deps.relaunch).toHaveBeenCalledOnce());
    expect(label()).toBe(INSTALLED);
    expect(bar().value).toBe(100);
  });

  it("without a handle fails with its message and lets the packer try again", async () => {
    const bridge = { createChannel: vi.fn(), updater: { check: vi.fn(), downloadAndInstall: vi.fn(), restart: vi.fn() } };
    const deps: InstallDeps = { install: (offer, onProgress) => downloadAndInstall(offer, onProgress, bridge as never), relaunch: vi.fn() };
    openUpdateDialog({ version: "1.2.0" }, deps);
    button("Jetzt aktualisieren").click();
    await vi.waitFor(() => expect(label()).toBe(INSTALL_FAILED));
    expect(toasts()).toEqual([`Update fehlgeschlagen${MISSING_HANDLE}`]);
    expect(buttons().every((b) => !b.disabled)).toBe(true);
    expect(bridge.updater.downloadAndInstall).not.toHaveBeenCalled();
    expect(deps.relaunch).not.toHaveBeenCalled();
  });

  it("a refused package leaves the dialog open for a second attempt", async () => {
    const install = vi.fn().mockRejectedValueOnce("Signatur ungültig.").mockResolvedValueOnce(undefined);
    const deps: InstallDeps = { install, relaunch: vi.fn(async () => {}) };
    openUpdateDialog({ rid: 3, version: "1.2.0" }, deps);
    button("Jetzt aktualisieren").click();
    await vi.waitFor(() => expect(label()).toBe(INSTALL_FAILED));
    expect(toasts()).toEqual(["Update fehlgeschlagenSignatur ungültig."]);
    button("Jetzt aktualisieren").click();
    await vi.waitFor(() => expect(deps.relaunch).toHaveBeenCalledOnce());
    expect(install).toHaveBeenCalledTimes(2);
  });
});
