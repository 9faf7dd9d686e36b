// The scale settings view "Waage" in the real executable, with postal scales on pseudo-terminals
// offered as serial ports: live test weighing on a KERN DE and a KCP scale, and the search that
// finds the sending scale.
import { afterAll, beforeAll, expect, it } from "vitest";
import { startPtyScale, type PtyScale } from "../support/pty-scale.js";
import { signInOnCard, useDesktopStation } from "../support/desktop-station.js";
import { desktopLayoutProblems } from "../support/layout-check.js";
import type { DesktopSession } from "../support/webdriver.js";

let deScale: PtyScale;
let kcpScale: PtyScale;
beforeAll(async () => {
  deScale = await startPtyScale({ protocol: "kern-de-legacy" });
  kcpScale = await startPtyScale({ protocol: "kern-kcp" });
});
afterAll(async () => {
  await deScale?.stop();
  await kcpScale?.stop();
});
const station = useDesktopStation({ env: () => ({ QUARLON_EXTRA_SERIAL_PORTS: `${deScale.port}:${kcpScale.port}` }) });
let desktop: DesktopSession;
beforeAll(async () => {
  ({ desktop } = station);
  await signInOnCard(desktop);
  await desktop.run(`document.querySelector('.nav-item[data-route="scale"]').click(); return true;`);
  await desktop.waitUntil("the scale card", `return !!document.querySelector('.scale-card');`);
});

const FIELD = `(label) => [...document.querySelectorAll('.scale-field')]
  .find((field) => field.querySelector('.scale-field-label')?.textContent === label)
  .querySelector('select, input')`;

/** Chooses the model tile and the port as the packer does; every choice is written through. */
async function chooseScale(model: string, port: string): Promise<void> {
  await desktop.run(
    `[...document.querySelectorAll('.choice-tile')].find((tile) => tile.textContent.includes(arguments[0])).click();
     const select = (${FIELD})('Serieller Port');
     select.value = arguments[1];
     select.dispatchEvent(new Event('change', { bubbles: true }));
     return true;`,
    model,
    port,
  );
}

const clickButton = (label: string) =>
  desktop.run(`[...document.querySelectorAll('.scale-live button')].find((b) => b.textContent === arguments[0]).click(); return true;`, label);

/** Waits until the live panel shows `text` with the given stability line ("" for none). */
const reading = (text: string, stability: string) =>
  desktop.waitUntil(
    `the reading ${text} ${stability}`,
    `const stability = document.querySelector('.scale-stability');
     return document.querySelector('.scale-reading').textContent === ${JSON.stringify(text)}
       && (stability.hidden ? '' : stability.textContent) === ${JSON.stringify(stability)};`,
  );

it("offers the scales' ports beside the machine's own", async () => {
  const ports = await desktop.waitUntil<string[]>(
    "the port choice",
    `const options = [...(${FIELD})('Serieller Port').options].map((option) => option.value);
     return options.length > 1 ? options : null;`,
  );
  expect(ports[0]).toBe("");
  expect(ports).toEqual(expect.arrayContaining([deScale.port, kcpScale.port]));
  expect(await desktop.run(`return document.querySelector('.scale-reading').textContent;`)).toBe("— g");
});

it("weighs live on a KERN DE scale in whole grams with its stability, until stopped", async () => {
  deScale.setReading(1234);
  await chooseScale("KERN DE 24K2A", deScale.port);
  expect(await desktop.run(`return document.querySelector('.scale-port-line').textContent;`)).toBe(`Anschluss ${deScale.port}`);

  await clickButton("⚖ Test wiegen");
  await reading("1234 g", "stabil");
  // Unstable lines carry no unit: the configured display unit (kg) reads them.
  deScale.setReading(2505, false);
  await reading("2505 g", "schwankt …");

  await clickButton("■ Stop");
  await reading("— g", "");
  deScale.setReading(3000);
  await new Promise((r) => setTimeout(r, 500));
  expect(await desktop.run(`return document.querySelector('.scale-reading').textContent;`)).toBe("— g");
});

it("asks a KCP scale with SIR and shows its answers", async () => {
  kcpScale.setReading(870);
  await chooseScale("KCP / MT-SICS", kcpScale.port);
  await clickButton("⚖ Test wiegen");
  // The KCP scale is silent until asked, so a reading proves the command reached it.
  await reading("870 g", "stabil");
  kcpScale.setReading(1500, false);
  await reading("1500 g", "schwankt …");
  await clickButton("■ Stop");
  await reading("— g", "");
});

it("finds the sending scale by listening, and adopts its port and protocol", async () => {
  deScale.setReading(500);
  await clickButton("Waage finden");
  const found = await desktop.waitUntil<string>(
    "the search result",
    `const toast = [...document.querySelectorAll('.toast-message')].find((t) => t.textContent.startsWith('Waage gefunden'));
     return toast ? toast.textContent : null;`,
  );
  // The silent KCP scale cannot be heard: the search never writes to a port.
  expect(found).toBe(`Waage gefunden: ${deScale.port} · 9600 Baud · Standard-RS232`);
  const shown = await desktop.run<Record<string, unknown>>(`return {
    port: (${FIELD})('Serieller Port').value,
    model: document.querySelector('.choice-tile[aria-checked="true"]').textContent,
    status: document.querySelector('.scale-status').textContent,
    button: [...document.querySelectorAll('.scale-live button')].map((b) => b.textContent)[0],
  };`);
  expect(shown).toEqual({ port: deScale.port, model: expect.stringContaining("KERN DE 24K2A"), status: "Eingerichtet", button: "Waage finden" });

  await clickButton("⚖ Test wiegen");
  await reading("500 g", "stabil");
  await clickButton("■ Stop");
});

it.each([
  [1320, 860],
  [980, 640],
])("fits the view into a %i×%i window, every select's text whole or ended with …", async (width, height) => {
  await desktop.setWindowSize(width, height);
  await desktop.waitUntil("the window size", `return innerWidth === ${width} && innerHeight === ${height};`);
  expect(await desktopLayoutProblems(desktop)).toEqual([]);
});
