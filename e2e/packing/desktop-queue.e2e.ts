// The pack queue in the real program under Xvfb with the demo data: the list of open orders, and
// an order number typed by the keyboard at a hand scanner's speed opening that order.
import { beforeAll, expect, it } from "vitest";
import type { DevServer } from "../../devserver/server.js";
import { SCANNER_DEFAULTS } from "../../ui/core/scanner/scanner-options.js";
import { signInOnCard, useDesktopStation, visibleText } from "../support/desktop-station.js";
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

it("shows the demo orders and opens the order whose number the scanner types", async () => {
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
  const number = await desktop.run<string>(`return document.querySelectorAll(".queue-rows .queue-number")[3].firstChild.textContent;`);

  // Nothing focused: the station's scanner capture takes the burst, not a field.
  await desktop.run(`document.activeElement?.blur(); return true;`);
  await typeLikeScanner(number, Math.floor(SCANNER_DEFAULTS.maxInterKeyMs / 3));
  const heading = await desktop.waitUntil<string>("the pack view", visibleText(".pack-view .pack-number"));
  expect(heading).toContain(`Auftrag ${number}`);
});
