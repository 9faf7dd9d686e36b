// Latency the station adds to a scale reading: from the last byte of a KERN DE line written to a
// pseudo-terminal to the frame arriving in the page of the real executable under Xvfb, through
// the same stream wrapper the views use. On the wire an 18-byte line takes 18.75 ms at 9600 baud;
// the pseudo-terminal delivers it at once, so what is measured is the station's own share.
// Prints figures; asserts nothing.   npx tsx e2e/bench/scale-latency.ts [lines]
import { startPtyScale } from "../support/pty-scale.js";
import { DesktopSession } from "../support/webdriver.js";
import { startXvfb } from "../support/xvfb.js";

const LINES = Number(process.argv[2] ?? 400);
const WARM_UP_LINES = 20; // the stream's first lines may meet a line queued before the port opened
const LINE_ON_THE_WIRE_MS = 18.75; // 18 bytes x 10 bits at 9600 baud: the scale's own cadence
const FIRST_GRAMS = 1000;

// Both ends use the wall clock of this machine: the helper takes time.time_ns() right after the
// write returns, the page Date.now() when the frame's callback runs. The monotonic clocks are no
// common ground here: Python's CLOCK_MONOTONIC and the page's performance.now() count from
// different origins. Date.now() has whole milliseconds, so each figure may read up to 1 ms short.
const written = new Map<number, bigint>();

const xvfb = await startXvfb();
const scale = await startPtyScale({
  intervalMs: LINE_ON_THE_WIRE_MS,
  countUp: true,
  onWrite: (grams, writtenNs) => written.set(grams, writtenNs),
});
let desktop: DesktopSession | undefined;
try {
  desktop = await DesktopSession.start({ display: xvfb.display, keyring: true });
  await desktop.run(
    `const { startScaleStream } = await import('/devices/scale/scale-stream.js');
     window.scaleArrivals = [];
     window.stopBenchStream = startScaleStream(
       { port: arguments[0], baud: 9600, protocol: 'kern-de-legacy', unit: 'kg' },
       (grams) => window.scaleArrivals.push([grams, Date.now()]),
     );
     return true;`,
    scale.port,
  );
  // The stream opens the port in its worker; the scale starts sending once it is listening.
  await new Promise((r) => setTimeout(r, 1000));
  scale.setReading(FIRST_GRAMS);
  const total = LINES + WARM_UP_LINES;
  // Scripts run through the driver share the page's thread with the frames: stay away while measuring.
  await new Promise((r) => setTimeout(r, total * LINE_ON_THE_WIRE_MS));
  await desktop.waitUntil(`${total} frames`, `return window.scaleArrivals.length >= ${total};`, total * LINE_ON_THE_WIRE_MS + 30_000);
  const arrivals = await desktop.run<Array<[number, number]>>(`await window.stopBenchStream(); return window.scaleArrivals;`);

  const latencies: number[] = [];
  for (const [grams, arrivedMs] of arrivals) {
    const writtenNs = written.get(grams);
    if (grams < FIRST_GRAMS + WARM_UP_LINES || writtenNs === undefined) continue;
    latencies.push(arrivedMs - Number(writtenNs) / 1e6);
  }
  latencies.sort((a, b) => a - b);
  const at = (fraction: number) => latencies[Math.min(latencies.length - 1, Math.floor(fraction * latencies.length))];
  const lastGrams = arrivals.at(-1)?.[0] ?? FIRST_GRAMS;
  const lost = lastGrams - (FIRST_GRAMS + WARM_UP_LINES) + 1 - latencies.length;
  console.log(`lines measured: ${latencies.length} (${lost} written but not seen in the page)`);
  console.log(`added latency, last byte written -> frame in the page: median ${at(0.5).toFixed(2)} ms, p99 ${at(0.99).toFixed(2)} ms`);
  console.log(`  (p90 ${at(0.9).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${latencies.at(-1)!.toFixed(2)} ms)`);
  console.log(`for comparison: one 18-byte line on the wire at 9600 baud takes ${LINE_ON_THE_WIRE_MS} ms`);
} finally {
  await desktop?.close();
  await scale.stop();
  await xvfb.stop();
}
