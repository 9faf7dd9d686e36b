// Scanner decisions per second, per key press. Run: npx tsx ui/core/scanner/scanner.bench.ts
// Figures only; nothing is asserted. The global capture runs on a happy-dom page.
import { Window } from "happy-dom";
import { createHidBurstDetector } from "./burst-detector.js";

const KEYS_PER_RUN = 200_000;
const CODE = "4006381333931";

const page = new Window();
Object.assign(globalThis, {
  window: page,
  document: page.document,
  HTMLSelectElement: page.HTMLSelectElement,
  KeyboardEvent: page.KeyboardEvent,
});

/** A clock that moves 10 ms per read (scanner speed), and timers that never fire during the run. */
function scannerSpeedClock() {
  let time = 0;
  return {
    now: () => (time += 10),
    timers: { setTimeout: () => 0, clearTimeout: () => {} },
  };
}

function report(name: string, keys: number, elapsedMs: number): void {
  const perSecond = Math.round((keys / elapsedMs) * 1000);
  const microsPerKey = ((elapsedMs * 1000) / keys).toFixed(3);
  console.log(`${name.padEnd(44)} ${perSecond.toLocaleString("en-US").padStart(12)} decisions/s   ${microsPerKey} µs/key`);
}

function measure(name: string, pressKey: (key: string) => void): void {
  const keys = [...CODE, "Enter"];
  for (let i = 0; i < 10_000; i++) pressKey(keys[i % keys.length]); // warm-up
  const start = performance.now();
  for (let i = 0; i < KEYS_PER_RUN; i++) pressKey(keys[i % keys.length]);
  report(name, KEYS_PER_RUN, performance.now() - start);
}

const detector = createHidBurstDetector();
let time = 0;
measure("burst detector (pure push)", (key) => {
  detector.push(key, (time += 10));
});

const { initScanner } = await import("./scanner.js");
const stop = initScanner(() => {}, scannerSpeedClock());
const targets: Array<[string, () => Element]> = [
  ["global capture, nothing focused", () => page.document.body as unknown as Element],
  ["global capture, button focused (shield)", () => page.document.createElement("button") as unknown as Element],
  ["global capture, select focused (shield)", () => page.document.createElement("select") as unknown as Element],
  ["global capture, text input (left alone)", () => page.document.createElement("input") as unknown as Element],
];
for (const [name, create] of targets) {
  const target = create();
  if (target !== (page.document.body as unknown as Element)) page.document.body.appendChild(target as never);
  measure(name, (key) => {
    target.dispatchEvent(new page.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }) as unknown as Event);
  });
}
stop();

measure("baseline: key event dispatch without capture", (key) => {
  page.document.body.dispatchEvent(new page.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
});
await page.happyDOM.close();
