// Weight latency at the packing table: from the last byte of a KERN DE line written to a
// pseudo-terminal to the value standing in the weight card's field (and to the next painted frame),
// in the real executable under Xvfb. The card is mounted the way the pack view mounts it, with the
// view's scale stream and the station's scale configuration; the scale counts up 1 g per line so
// that the field follows every line. Prints figures; asserts nothing.
//   npx tsx e2e/bench/pack-weight.ts [lines]
import { loadavg } from "node:os";
import { startPtyScale } from "../support/pty-scale.js";
import { DesktopSession } from "../support/webdriver.js";
import { startXvfb } from "../support/xvfb.js";

const LINES = Number(process.argv[2] ?? 400);
const WARM_UP_LINES = 30; // the field takes the scale only once the load moved 10 g from the first reading
const LINE_ON_THE_WIRE_MS = 18.75; // 18 bytes x 10 bits at 9600 baud: the scale's own cadence
const FIRST_GRAMS = 1000;

// Both ends use this machine's wall clock (Python's time.time_ns(), the page's Date.now()), which
// has whole milliseconds in the page: each figure may read up to 1 ms short.
const written = new Map<number, bigint>();

const xvfb = await startXvfb();
const scale = await startPtyScale({ intervalMs: LINE_ON_THE_WIRE_MS, countUp: true, onWrite: (grams, writtenNs) => written.set(grams, writtenNs) });
let desktop: DesktopSession | undefined;
try {
  desktop = await DesktopSession.start({ display: xvfb.display, keyring: true });
  await desktop.run(
    `const [{ createLifetime }, { createPackScale, mountWeightCard }] = await Promise.all([
       import('/core/kit/lifetime.js'),
       import('/stations/packing/weight/index.js'),
     ]);
     localStorage.setItem('wms-scale-config', JSON.stringify({ schemaVersion: 2, enabled: true, port: arguments[0], baud: 9600, protocol: 'kern-de-legacy', unit: 'kg' }));
     const view = createLifetime();
     const host = document.body.appendChild(document.createElement('div'));
     window.stopBench = () => view.release();
     const scale = createPackScale(view);
     // Heard before the card hears it: the frame's arrival in the page, to tell the card's own share.
     window.arrivals = new Map();
     scale.listen(view, { frame: (grams) => window.arrivals.set(grams, performance.now()), status: () => {} });
     mountWeightCard(host, {
       lifetime: view.child(), order: { id: 'bench', total_weight: 1000 }, readOnly: false,
       lines: () => [], onLinesChange: () => {},
       scale, tareG: () => null, onChange: () => {},
     });
     // Every value the card writes into the field, when it is written and when the frame after it is painted.
     window.fieldValues = [];
     const input = host.querySelector('.pack-weight-input');
     const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
     Object.defineProperty(input, 'value', {
       get() { return value.get.call(this); },
       set(text) {
         value.set.call(this, text);
         const grams = Number(text);
         const entry = [grams, Date.now(), 0, performance.now() - (window.arrivals.get(grams) ?? NaN)];
         window.fieldValues.push(entry);
         requestAnimationFrame(() => { entry[2] = Date.now(); });
       },
     });
     return true;`,
    scale.port,
  );
  // The stream opens the port in its worker; the scale starts sending once it is listening.
  await new Promise((r) => setTimeout(r, 1000));
  scale.setReading(FIRST_GRAMS);
  const total = LINES + WARM_UP_LINES;
  // Scripts run through the driver share the page's thread with the frames: stay away while measuring.
  await new Promise((r) => setTimeout(r, total * LINE_ON_THE_WIRE_MS));
  await desktop.waitUntil(
    `${LINES} values in the field`,
    `return window.fieldValues.filter((v) => v[0] >= ${FIRST_GRAMS + WARM_UP_LINES}).length >= ${LINES};`,
    30_000,
  );
  const values = await desktop.run<Array<[number, number, number, number]>>(`window.stopBench(); return window.fieldValues;`);

  const inField: number[] = [];
  const painted: number[] = [];
  const inCard: number[] = [];
  for (const [grams, setMs, paintedMs, cardMs] of values) {
    const writtenNs = written.get(grams);
    if (grams < FIRST_GRAMS + WARM_UP_LINES || writtenNs === undefined) continue;
    const writtenMs = Number(writtenNs) / 1e6;
    inField.push(setMs - writtenMs);
    if (paintedMs > 0) painted.push(paintedMs - writtenMs);
    if (Number.isFinite(cardMs)) inCard.push(cardMs);
  }
  const lastGrams = values.at(-1)?.[0] ?? FIRST_GRAMS;
  const missed = lastGrams - (FIRST_GRAMS + WARM_UP_LINES) + 1 - inField.length;
  console.log(
    `lines measured: ${inField.length} (${missed} written but never in the field); load average ${loadavg()
      .map((l) => l.toFixed(2))
      .join(" ")}`,
  );
  console.log(`last byte written -> value in the weight field: ${figures(inField)}`);
  console.log(`last byte written -> next painted frame:        ${figures(painted)}`);
  console.log(`of that in the card (frame in the page -> field):  ${figures(inCard)}`);
  console.log(`goal: p99 under 20 ms on a quiet machine; one 18-byte line on the wire at 9600 baud takes ${LINE_ON_THE_WIRE_MS} ms`);
} finally {
  await desktop?.close();
  await scale.stop();
  await xvfb.stop();
}

function figures(latencies: number[]): string {
  const sorted = [...latencies].sort((a, b) => a - b);
  const at = (fraction: number) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))].toFixed(2);
  return `p50 ${at(0.5)} ms, p95 ${at(0.95)} ms, p99 ${at(0.99)} ms, max ${sorted.at(-1)!.toFixed(2)} ms`;
}
