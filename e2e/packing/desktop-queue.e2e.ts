// The pack queue in the real program under Xvfb with the demo data: the list of open orders, an
// order number typed by the keyboard at a hand scanner's speed opening that order, and an article
// code typed the same way into the pack view ticking its line.
import { beforeAll, expect, it } from "vitest";
import type { DevServer } from "../../devserver/server.js";
import { SCANNER_DEFAULTS } from "../../ui/core/scanner/scanner-options.js";
import { signInOnCard, useDesktopStation } from "../support/desktop-station.js";
import type { DesktopSession } from "../support/webdriver.js";

const station = useDesktopStation();
let server: DevServer;
let desktop: DesktopSession;
beforeAll(() => {
  ({ server, desktop } = station);
});

const ENTER = "\uE007";

/** Types `text` and Enter through the window's keyboard, one key every `gapMs` (WebDriver key actions). */
async function typeLikeScanner(text: string, gapMs: number): Promise<void> {
  const actions = [...text, ENTER].flatMap((key) => [
    { type: "keyDown", value: key },
    { type: "keyUp", value: key },
    { type: "pause", duration: gapMs },
  ]);
  await (desktop as unknown as { command(method: string, path: string, body: unknown): Promise<unknown> }).command("POST", "/actions", {
    actions: [{ type: "key", id: "scanner", actions }],
  });
}

it("shows the demo orders, opens the order whose number the scanner types, and ticks the line of the scanned article", async () => {
  void server;
  await signInOnCard(desktop);
  await desktop.run(`document.querySelector('.nav-item[data-route="pack"]').click(); return true;`);
  const footer = await desktop.waitUntil<string>(
    "the loaded queue",
    `const text = document.querySelector(".queue-footer")?.textContent ?? ""; return /Alle \\d+ Aufträge geladen/.test(text) ? text : null;`,
    30_000,
  );
  expect(footer).toContain("Keine Seiten");
  const rows = await desktop.run<number>(`return document.querySelectorAll(".queue-rows .queue-row").length;`);
  expect(rows).toBeGreaterThan(3);
  // A number of digits and dashes where the list has one: under load, a character that needs Shift
  // (a Shopify "#", capitals) typed through WebDriver came too late for the burst.
  const number = await desktop.run<string>(
    `const numbers = [...document.querySelectorAll(".queue-rows .queue-number")].map((cell) => cell.firstChild.textContent);
     return numbers.find((text) => /^[0-9-]+$/.test(text)) ?? numbers.find((text) => /^[A-Za-z0-9-]+$/.test(text));`,
  );

  // Nothing focused: the station's scanner capture takes the burst, not a field.
  await desktop.run(`document.activeElement?.blur(); return true;`);
  await typeLikeScanner(number, Math.floor(SCANNER_DEFAULTS.maxInterKeyMs / 3));
  // The pack view's heading, or the scan's answer when the order did not open (names the fault).
  const heading = await desktop.waitUntil<string>(
    "the pack view",
    `const heading = document.querySelector(".pack-view .pack-number");
     if (heading?.offsetParent) return heading.textContent;
     const toasts = [...document.querySelectorAll(".toast")].map((toast) => toast.textContent).join(" / ");
     return /Aufträge passen|gefunden/.test(toasts) ? "scan answered: " + toasts : null;`,
    30_000,
  );
  expect(heading).toContain(`Auftrag ${number}`);

  // The scan field has the focus; the article's EAN comes in as a burst and counts without Enter.
  const firstLine = `document.querySelector(".pack-line:not(.is-set-header):not(.is-off)")`;
  await desktop.waitUntil("the focused scan field", `return document.activeElement?.classList.contains("pack-scan-input");`);
  const ean = await desktop.waitUntil<string>(
    "the first line's EAN",
    `return /^EAN (\\d+)/.exec(${firstLine}?.querySelector(".pack-line-ean")?.textContent ?? "")?.[1] ?? null;`,
  );
  const before = await desktop.run<string>(`return ${firstLine}.querySelector(".pack-line-qty").textContent;`);
  expect(before).toMatch(/^0\//);
  await typeLikeScanner(ean, Math.floor(SCANNER_DEFAULTS.maxInterKeyMs / 3));
  const after = await desktop.waitUntil<string>(
    "the ticked line",
    `const qty = ${firstLine}?.querySelector(".pack-line-qty")?.textContent ?? ""; return qty.startsWith("1/") ? qty : null;`,
  );
  expect(after).toBe(before.replace(/^0/, "1"));
});
