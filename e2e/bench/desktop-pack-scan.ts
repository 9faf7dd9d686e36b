// Scan to visible tick in the desktop window: the real program under Xvfb against the devserver,
// the same order of 200 lines and the same marks in the page as the Chromium benchmark
// (pack-scan.ts), the codes typed through the window's keyboard at a hand scanner's pace (WebDriver
// key actions). Prints figures; asserts nothing.
//   npx tsx e2e/bench/desktop-pack-scan.ts [scans]
import { startDevServer } from "../../devserver/server.js";
import { signInOnCard, visibleText } from "../support/desktop-sign-in.js";
import { WWW_DIR } from "../support/paths.js";
import { DesktopSession } from "../support/webdriver.js";
import { startXvfb } from "../support/xvfb.js";
import { idleFramesScript, INSTALL_SCAN_MARKS, printScanFigures, RESET_SCAN_MARK, SCAN_MARK, scanCodes, type ScanTiming } from "./scan-marks.js";

const LINES = 200;
const SCANS = Math.min(LINES, Number(process.argv[2] ?? 60));
/** A hand scanner's gap between the keys of one code. */
const KEY_GAP_MS = 4;

const xvfb = await startXvfb();
const server = await startDevServer({ port: 0, host: "127.0.0.1", wwwDir: WWW_DIR });
let desktop: DesktopSession | undefined;
const sim = async (path: string, body: unknown) => {
  const response = await fetch(`${server.url}/__sim/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
  return (await response.json()).data;
};

/** Types one code through the window's keyboard and returns the page's marks for it. */
async function scanOnce(session: DesktopSession, code: string): Promise<ScanTiming> {
  await session.run(`return ${RESET_SCAN_MARK};`);
  const actions = [...code].flatMap((key) => [
    { type: "keyDown", value: key },
    { type: "keyUp", value: key },
    { type: "pause", duration: KEY_GAP_MS },
  ]);
  await (session as unknown as { command(method: string, path: string, body: unknown): Promise<unknown> }).command("POST", "/actions", {
    actions: [{ type: "key", id: "scanner", actions }],
  });
  return session.waitUntil<ScanTiming>(`the tick of ${code}`, `return ${SCAN_MARK};`, 10_000);
}

try {
  // The station stays under the server's limit by itself; the benchmark measures the window, not the limit.
  await sim("rate-limit", { maxInFlight: 1000, maxStarts: 100_000 });
  const order = await sim("orders/pack-order", { articles: LINES, qty: 2 });
  desktop = await DesktopSession.start({ display: xvfb.display, keyring: true, env: { WMS_API_BASE_URL: server.url } });
  await desktop.setWindowSize(1320, 860);
  await signInOnCard(desktop);
  await desktop.run(`document.querySelector('.nav-item[data-route="pack"]').click(); return true;`);
  await desktop.waitUntil("the pack queue", visibleText(".scan-card .scan-input"), 30_000);
  const openedAt = Date.now();
  await desktop.run(
    `const input = document.querySelector(".scan-card .scan-input");
     input.value = arguments[0];
     document.querySelector(".scan-card .scan-submit").click();
     return true;`,
    order.number,
  );
  await desktop.waitUntil("the order's lines", `return document.querySelectorAll(".pack-lines .pack-line").length === ${LINES};`, 60_000);
  console.log(`order ${order.number} with ${LINES} lines (2 pieces each) drawn ${Date.now() - openedAt} ms after its number was sent`);
  // The pictures of the first rows are there; the rest of the opening's lookups trickle on in the
  // background while the packer scans, as at the station.
  await desktop.waitUntil("the first pictures", `return !!document.querySelector(".pack-line button.pack-line-image img");`, 30_000);
  await desktop.run(`${INSTALL_SCAN_MARKS}; document.querySelector(".pack-scan-input").focus(); return true;`);

  const codes = scanCodes(LINES, SCANS);
  const cold: ScanTiming[] = [];
  const warm: ScanTiming[] = [];
  for (const code of codes) cold.push(await scanOnce(desktop, code));
  for (const code of codes) warm.push(await scanOnce(desktop, code));
  const progress = await desktop.run<string>(`return document.querySelector(".pack-progress").textContent;`);
  printScanFigures(cold, warm, await desktop.run<number[]>(`return await ${idleFramesScript(SCANS)};`), progress);
} finally {
  await desktop?.close();
  await server.close();
  await xvfb.stop();
}
