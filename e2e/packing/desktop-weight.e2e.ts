// The package weight in the real program under Xvfb, with a postal scale on a pseudo-terminal as
// the station's configured scale: the weight field of the pack view follows the live scale, and
// leaving the view ends the stream (the program lets go of the port).
import { readdirSync, readlinkSync } from "node:fs";
import { afterAll, beforeAll, expect, it } from "vitest";
import { SCALE_CONFIG_KEY } from "../../ui/devices/scale/logic/scale-config.js";
import { waitFor } from "../support/processes.js";
import { startPtyScale, type PtyScale } from "../support/pty-scale.js";
import { signInOnCard, useDesktopStation, visibleText } from "../support/desktop-station.js";
import type { DesktopSession } from "../support/webdriver.js";

const ORDER_NUMBER = "#1042"; // one line, no hold

let scale: PtyScale;
beforeAll(async () => {
  scale = await startPtyScale({ protocol: "kern-de-legacy", intervalMs: 50 });
});
afterAll(async () => {
  await scale?.stop();
});
const station = useDesktopStation();
let desktop: DesktopSession;
beforeAll(async () => {
  ({ desktop } = station);
  await signInOnCard(desktop);
  await desktop.run(
    `localStorage.setItem(arguments[0], JSON.stringify({ schemaVersion: 2, enabled: true, port: arguments[1], baud: 9600, protocol: "kern-de-legacy", unit: "kg" }));
     return true;`,
    SCALE_CONFIG_KEY,
    scale.port,
  );
});

/** Whether a process of the program has the scale's port open (the native stream's reader does while it runs). */
function programHoldsPort(): boolean {
  return desktop.programPids().some((pid) => {
    let fds: string[];
    try {
      fds = readdirSync(`/proc/${pid}/fd`);
    } catch {
      return false; // the process ended while we looked
    }
    return fds.some((fd) => {
      try {
        return readlinkSync(`/proc/${pid}/fd/${fd}`) === scale.port;
      } catch {
        return false;
      }
    });
  });
}

const weightCard = () =>
  desktop.run<{ value: string; source: string | null; live: string | null }>(
    `const shown = (selector) => { const el = document.querySelector(selector); return el && !el.hidden ? el.textContent : null; };
     return { value: document.querySelector('.pack-weight-input').value, source: shown('.pack-weight-source'), live: shown('.pack-weight-live') };`,
  );

it("fills the weight field from the live scale while packing, and lets go of the scale when the view is left", async () => {
  await desktop.run(`document.querySelector('.nav-item[data-route="pack"]').click(); return true;`);
  await desktop.waitUntil("the pack queue", `return !!document.querySelector('.queue-rows .queue-row');`, 30_000);
  await desktop.run(
    `const search = document.querySelector('.queue-search');
     search.value = arguments[0];
     search.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
    ORDER_NUMBER,
  );
  await desktop.waitUntil(
    "the order's row",
    `const row = [...document.querySelectorAll('.queue-row')].find((r) => r.querySelector('.queue-number')?.textContent.includes(${JSON.stringify(ORDER_NUMBER)}));
     if (!row) return false;
     row.click();
     return true;`,
  );
  await desktop.waitUntil("the weight card", visibleText(".pack-weight-card"), 20_000);

  // An empty scale first: the parcel put on next is a new one and fills the field.
  scale.setReading(3);
  await desktop.waitUntil("the empty scale in the live line", `return document.querySelector('.pack-weight-live')?.textContent === 'Waage: 3 g';`);
  expect(programHoldsPort()).toBe(true);
  scale.setReading(1234);
  await desktop.waitUntil("the parcel in the field", `return document.querySelector('.pack-weight-input').value === '1234';`);
  expect(await weightCard()).toEqual({ value: "1234", source: "⚖ von der Waage", live: "Waage: 1234 g" });

  // The field follows the scale while the parcel settles.
  scale.setReading(1250, false);
  await desktop.waitUntil("the unsteady reading", `return document.querySelector('.pack-weight-live')?.textContent === 'Waage: 1250 g …';`);
  expect((await weightCard()).value).toBe("1234");
  scale.setReading(1250);
  await desktop.waitUntil("the settled parcel", `return document.querySelector('.pack-weight-input').value === '1250';`);

  await desktop.run(`document.querySelector('.pack-back').click(); return true;`);
  await desktop.waitUntil("the pack queue again", visibleText(".queue-search"), 20_000);
  await waitFor("the program to close the scale's port", async () => (programHoldsPort() ? undefined : true));
});
