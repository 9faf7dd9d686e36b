// Cold start and peak memory of the desktop program beside Debian's Chromium
// opening the same start document in an app window, both under one Xvfb.
// Prints figures; asserts nothing.   npx tsx e2e/bench/startup-memory.ts [runs]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startDevServer } from "../../devserver/server.js";
import { CHROMIUM_ARGS } from "../support/chromium.js";
import { EXECUTABLE, WWW_DIR } from "../support/paths.js";
import { treePssKiB } from "../support/process-tree.js";
import { startProcess, stopProcess } from "../support/processes.js";
import { startXvfb } from "../support/xvfb.js";

const RUNS = Number(process.argv[2] ?? 5);
const SETTLE_MS = 3000; // memory is sampled from launch until this long after the page is up

interface Sample {
  startMs: number;
  peakPssMiB: number;
}

async function measure(command: string, args: string[], env: NodeJS.ProcessEnv, ready: RegExp): Promise<Sample> {
  const started = performance.now();
  const child = startProcess(command, args, { env });
  let peak = 0;
  const sampler = setInterval(() => (peak = Math.max(peak, treePssKiB(child.pid!))), 50);
  try {
    const startMs = await new Promise<number>((resolve, reject) => {
      let log = "";
      const onData = (chunk: Buffer) => {
        log += chunk.toString();
        if (ready.test(log)) resolve(performance.now() - started);
      };
      child.stdout!.on("data", onData);
      child.stderr!.on("data", onData);
      child.once("exit", (code) => reject(new Error(`${command} ended early (${code}):\n${log.slice(-2000)}`)));
      setTimeout(() => reject(new Error(`${command} not ready after 30 s:\n${log.slice(-2000)}`)), 30_000);
    });
    await new Promise((r) => setTimeout(r, SETTLE_MS));
    return { startMs, peakPssMiB: peak / 1024 };
  } finally {
    clearInterval(sampler);
    await stopProcess(child);
  }
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const xvfb = await startXvfb();
const server = await startDevServer({ port: 0, host: "127.0.0.1", wwwDir: WWW_DIR });
const desktop: Sample[] = [];
const chromium: Sample[] = [];
try {
  for (let run = 0; run < RUNS; run++) {
    const home = mkdtempSync(join(tmpdir(), "quarlon-bench-"));
    const env = {
      ...process.env,
      DISPLAY: xvfb.display,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_CACHE_HOME: join(home, "cache"),
      XDG_CONFIG_HOME: join(home, "config"),
    };
    try {
      desktop.push(await measure(EXECUTABLE, [], { ...env, QUARLON_TRACE_STARTUP: "1", WMS_API_BASE_URL: server.url }, /startup: first command answered/));
      chromium.push(
        await measure(
          "chromium",
          [`--app=${server.url}/`, `--user-data-dir=${join(home, "chromium")}`, "--window-size=1320,860", ...CHROMIUM_ARGS, "--enable-logging=stderr", "--v=0"],
          env,
          /Browser-Modus/,
        ),
      );
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
  }
} finally {
  await server.close();
  await xvfb.stop();
}

const row = (name: string, samples: Sample[]) =>
  `${name.padEnd(10)} start ${median(samples.map((s) => s.startMs))
    .toFixed(0)
    .padStart(6)} ms   peak PSS ${median(samples.map((s) => s.peakPssMiB))
    .toFixed(1)
    .padStart(7)} MiB`;
console.log(`Cold start to the station's first script answer, and peak memory of the whole process tree (median of ${RUNS}):`);
console.log(row("desktop", desktop));
console.log(row("chromium", chromium));
const startRatio = median(desktop.map((s) => s.startMs)) / median(chromium.map((s) => s.startMs));
const memoryRatio = median(desktop.map((s) => s.peakPssMiB)) / median(chromium.map((s) => s.peakPssMiB));
console.log(`ratio desktop/chromium: start ${startRatio.toFixed(2)} (goal < 1), memory ${memoryRatio.toFixed(2)} (goal < 0.5)`);
