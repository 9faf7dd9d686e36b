// A pack job in the real program under Xvfb survives killing the program (SIGKILL) and starting
// it again: the start view offers it, and "▸ Fortsetzen" brings back what was packed.
import { readFileSync } from "node:fs";
import { beforeAll, expect, it } from "vitest";
import type { DevServer } from "../../devserver/server.js";
import { PACK_SESSION_KEY } from "../../ui/stations/packing/resume/index.js";
import { signInOnCard, useDesktopStation, visibleText } from "../support/desktop-station.js";
import type { DesktopSession } from "../support/webdriver.js";

const station = useDesktopStation();
let server: DevServer;
let desktop: DesktopSession;
beforeAll(() => {
  ({ server, desktop } = station);
});

/** The host process itself (the web engine's processes are its children and end on their own). */
function hostPid(): number {
  const pid = desktop.programPids().find((candidate) => {
    try {
      return readFileSync(`/proc/${candidate}/cmdline`, "utf8")
        .split("\0")
        .some((arg) => arg.endsWith("quarlon_wms"));
    } catch {
      return false;
    }
  });
  if (pid === undefined) throw new Error("the program is not running");
  return pid;
}

const hf10Row = `[...document.querySelectorAll(".pack-line")].find((row) => row.querySelector(".pack-line-sku")?.textContent.includes("HF-10"))`;

it("a job packed to 1/2 is offered after SIGKILL and a restart, and resumes at 1/2", async () => {
  const response = await fetch(`${server.url}/__sim/orders/pack-order`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({
      lines: [
        { sku: "HF-10", qty: 2 },
        { sku: "KS-03", qty: 1 },
      ],
    }),
  });
  const order = ((await response.json()) as { data: { id: string; number: string } }).data;

  await signInOnCard(desktop);
  await desktop.run(`document.querySelector('.nav-item[data-route="pack"]').click(); return true;`);
  await desktop.waitUntil("the scan card", visibleText(".scan-input"), 30_000);
  await desktop.run(
    `const input = document.querySelector(".scan-input");
     input.value = arguments[0];
     input.dispatchEvent(new Event("input", { bubbles: true }));
     document.querySelector(".scan-submit").click();
     return true;`,
    order.number,
  );
  await desktop.waitUntil("the order's checklist", `return !!(${hf10Row});`, 30_000);
  await desktop.run(`${hf10Row}.querySelector("button[aria-label='Eins mehr']").click(); return true;`);
  await desktop.waitUntil(
    "the saved job",
    `return JSON.parse(localStorage.getItem(${JSON.stringify(PACK_SESSION_KEY)}) ?? "null")?.pack?.packed?.includes(1) ?? false;`,
  );

  // Killed at once, with no chance to clean up; then started again with the same data folders.
  process.kill(hostPid(), "SIGKILL");
  await desktop.restart();
  await desktop.waitUntil("the resumed shell", visibleText(".tenant-badge"), 30_000);
  await desktop.run(`document.querySelector('.nav-item[data-route="pack"]').click(); return true;`);
  const summary = await desktop.waitUntil<string>("the resume card", visibleText(".resume-card .resume-summary"), 30_000);
  expect(summary).toMatch(new RegExp(`^Auftrag ${order.number} — 1 Pos\\. gepackt \\(vor \\d+ min\\)$`));

  await desktop.run(`[...document.querySelectorAll(".resume-card button")].find((b) => b.textContent === "▸ Fortsetzen").click(); return true;`);
  const quantity = await desktop.waitUntil<string>(
    "the resumed line",
    `const qty = ${hf10Row}?.querySelector(".pack-line-qty")?.textContent ?? ""; return qty.startsWith("1/") ? qty : null;`,
    30_000,
  );
  expect(quantity).toBe("1/2");
});
