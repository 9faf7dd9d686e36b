// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { announceUpdate, checkForUpdatesUI, startPeriodicUpdateCheck, UPDATE_INTERVAL_MS, type CheckDeps, type IntervalTimers } from "./update-check.js";
import { checkForUpdate } from "./updater-host.js";
import type { UpdateOffer } from "./update-logic.js";

afterEach(() => {
  document.body.innerHTML = "";
});

const toasts = () => [...document.querySelectorAll(".toast")].map((t) => `${t.className}|${t.textContent}`);

/** An interval timer that ticks only when told to. */
function manualTimers() {
  const ticks: Array<{ callback: () => void; ms: number; stopped: boolean }> = [];
  const timers: IntervalTimers = {
    setInterval: (callback, ms) => (ticks.push({ callback, ms, stopped: false }), ticks.length - 1),
    clearInterval: (handle) => (ticks[handle as number].stopped = true),
  };
  const tick = async () => {
    for (const t of ticks) if (!t.stopped) t.callback();
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { timers, ticks, tick };
}

describe("checkForUpdatesUI", () => {
  const deps = (over: Partial<CheckDeps>): CheckDeps => ({ isDesktop: () => true, check: async () => null, openDialog: vi.fn(), ...over });

  it.each<[string, Partial<CheckDeps>, string[]]>([
    ["browser mode", { isDesktop: () => false }, ["toast toast-warn|Browser-ModusAuto-Update ist nur in der Desktop-App verfügbar."]],
    [
      "failed check",
      { check: async () => Promise.reject(new Error("Manifest nicht gefunden.")) },
      ["toast toast-error|Update-Prüfung fehlgeschlagenManifest nicht gefunden."],
    ],
    ["no offer", {}, ["toast toast-ok|Kein UpdateDu verwendest bereits die neueste Version."]],
  ])("manual check, %s", async (_name, over, expected) => {
    await checkForUpdatesUI({ silent: false }, deps(over));
    expect(toasts()).toEqual(expected);
    await checkForUpdatesUI({ silent: true }, deps(over));
    expect(toasts()).toEqual(expected); // the silent run added nothing
  });

  it("opens the install dialog for an offer, silent or not", async () => {
    const offer = { rid: 1, version: "1.2.0" };
    const d = deps({ check: async () => offer });
    await checkForUpdatesUI({ silent: true }, d);
    expect(d.openDialog).toHaveBeenCalledWith(offer);
  });
});

describe("checkForUpdate", () => {
  it("passes only real offers and does nothing without the updater", async () => {
    const bridge = (offer: UpdateOffer | null) => ({
      createChannel: vi.fn(),
      updater: { check: async () => offer, downloadAndInstall: vi.fn(), restart: vi.fn() },
    });
    expect(await checkForUpdate(bridge({ rid: 2, version: "2.0.0" }) as never)).toEqual({ rid: 2, version: "2.0.0" });
    expect(await checkForUpdate(bridge({ rid: 2, version: "2.0.0", available: false }) as never)).toBeNull();
    expect(await checkForUpdate(null)).toBeNull();
  });
});

describe("startPeriodicUpdateCheck", () => {
  it("checks hourly and notifies once per version, ignoring failures", async () => {
    const { timers, ticks, tick } = manualTimers();
    const answers: Array<UpdateOffer | null | Error> = [
      null,
      { version: "1.2.0" },
      new Error("offline"),
      { version: "1.2.0" },
      { version: "1.2.0" },
      { version: "1.3.0" },
    ];
    const check = vi.fn(async () => {
      const answer = answers.shift()!;
      if (answer instanceof Error) throw answer;
      return answer;
    });
    const onAvailable = vi.fn();
    const stop = startPeriodicUpdateCheck(onAvailable, { check, timers });
    expect(ticks[0].ms).toBe(UPDATE_INTERVAL_MS);
    expect(check).not.toHaveBeenCalled(); // the first tick comes one interval after start

    for (let i = 0; i < 6; i++) await tick();
    expect(onAvailable.mock.calls.map(([offer]) => offer.version)).toEqual(["1.2.0", "1.3.0"]);

    stop();
    await tick();
    expect(check).toHaveBeenCalledTimes(6);
  });

  it("never ticks faster than once a minute and survives a failing callback", async () => {
    const { timers, ticks, tick } = manualTimers();
    const onAvailable = vi.fn(() => Promise.reject(new Error("kaputt")));
    startPeriodicUpdateCheck(onAvailable, { intervalMs: 10, check: async () => ({ version: "1.2.0" }), timers });
    expect(ticks[0].ms).toBe(60_000);
    await tick();
    await tick();
    expect(onAvailable).toHaveBeenCalledOnce();
  });
});

describe("announceUpdate", () => {
  it("marks the sidebar button and shows one toast", () => {
    const button = document.createElement("button");
    button.textContent = "Nach Updates suchen";
    announceUpdate(button, { version: "1.2.0" });
    expect(button.textContent).toBe("● Update v1.2.0");
    expect(button.classList.contains("has-update")).toBe(true);
    expect(toasts()).toEqual(["toast toast-ok|Update verfügbarUpdate v1.2.0 verfügbar — installieren, wenn es gerade passt (Button „Update“ links)."]);
  });
});
