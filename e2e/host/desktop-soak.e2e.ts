// Soak: the real program under steady bridge traffic, HTTP streams through the host
// transport, cancellations, time-outs and reloads with answers still in flight. The
// host must stay up the whole time, and the main-thread probe preloaded into it must see
// no page reply or script-engine object answered or released on another thread (the
// engine crashes on that, rarely and much later). Run under a sanitizer build
// (QUARLON_BUILD_DIR) to have thread and memory faults reported as well;
// QUARLON_SOAK_SECONDS sets the length (90 s in the test command: on the faulty hand-over the probe
// reported a dozen off-thread releases per minute, so a return of it fails every run).
import { createServer, type Server } from "node:http";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { MAIN_THREAD_PROBE } from "../support/paths.js";
import { DesktopSession } from "../support/webdriver.js";
import { startXvfb, type Xvfb } from "../support/xvfb.js";

const SOAK_SECONDS = Number(process.env.QUARLON_SOAK_SECONDS ?? 90);

let xvfb: Xvfb;
let server: Server;
let base = "";
beforeAll(async () => {
  xvfb = await startXvfb();
  server = createServer((req, res) => {
    if (req.url === "/stream") {
      res.writeHead(200, { "content-type": "text/event-stream" });
      let n = 0;
      const timer = setInterval(() => {
        res.write(`data: ${n++} ${"x".repeat(200)}\n\n`);
        if (n === 60) {
          clearInterval(timer);
          res.end();
        }
      }, 10);
      res.on("close", () => clearInterval(timer));
    } else if (req.url === "/stall") {
      // never answers; the request's own time limit ends it
    } else {
      let body = "";
      req.on("data", (c) => (body += c));
      req.on("end", () => {
        res.writeHead(200, { "content-type": "application/json" });
        res.end(JSON.stringify({ echoed: body }));
      });
    }
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  base = `http://127.0.0.1:${(server.address() as { port: number }).port}`;
});
afterAll(async () => {
  server?.closeAllConnections();
  await new Promise<void>((r) => server?.close(() => r()));
  await xvfb?.stop();
});

/** One round of traffic from the page; resolves with how many calls were answered. */
const WORKLOAD = `
  const [base] = args;
  const q = window.__QUARLON__;
  const http = q.http;
  const open = (path, extra = {}) =>
    http.open({ method: 'POST', url: base + path, headers: [['Content-Type', 'text/plain']], bodyBase64: btoa('soak'), ...extra });
  const readAll = async (bodyId, cancelAfter = Infinity) => {
    for (let i = 0; ; i++) {
      if (i === cancelAfter) return http.cancelBody(bodyId);
      const chunk = atob(await http.readChunk(bodyId));
      if (chunk.charCodeAt(chunk.length - 1) === 1) return;
    }
  };
  const stream = async (cancelAfter) => {
    const id = await http.open({ method: 'GET', url: base + '/stream', headers: [], bodyBase64: null });
    const head = await http.send(id);
    await readAll(head.bodyId, cancelAfter);
  };
  const calls = [];
  for (let i = 0; i < 40; i++) {
    calls.push(q.invoke('get_api_base_url'));
    calls.push(q.invoke('secret_get', { key: 'soak-' + (i % 3) }));
    calls.push(q.invoke('list_serial_ports'));
    calls.push(q.invoke('no_such_command').catch(() => null));
    calls.push(q.window.isMaximized());
  }
  for (let i = 0; i < 4; i++) calls.push(stream(), stream(3));
  for (let i = 0; i < 6; i++) calls.push(open('/echo').then(http.send).then((head) => readAll(head.bodyId)));
  calls.push(open('/stall', { timeoutMs: 200 }).then(http.send).catch(() => null));
  calls.push(http.open({ method: 'GET', url: base + '/stream', headers: [], bodyBase64: null })
    .then((id) => { const sent = http.send(id); http.cancelRequest(id); return sent; }).catch(() => null));
  await q.invoke('secret_set', { key: 'soak-0', value: 'v' + Date.now() });
  return (await Promise.allSettled(calls)).filter((r) => r.status === 'fulfilled').length;`;

function hostPid(session: DesktopSession): number {
  const pid = session.programPids().find((p) => readFileSync(`/proc/${p}/comm`, "utf8").trim() === "quarlon_wms");
  if (pid === undefined) throw new Error("the host process is gone");
  return pid;
}

function isRunning(pid: number): boolean {
  try {
    return !/\) [ZX] /.test(readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return false;
  }
}

it(
  "stays up under bridge calls, transport streams and reloads with answers in flight",
  async () => {
    const probeFolder = mkdtempSync(join(tmpdir(), "quarlon-soak-probe-"));
    const probeLog = join(probeFolder, "probe.log");
    const session = await DesktopSession.start({
      display: xvfb.display,
      keyring: true,
      env: {
        LD_PRELOAD: MAIN_THREAD_PROBE,
        QUARLON_PROBE_LOG: probeLog,
        // Every hand-over to the main loop lingers, so that a copy left on the other thread
        // would be the last one.
        QUARLON_PROBE_HANDOFF_DELAY_US: "5000",
        // An AddressSanitizer build accepts the preloaded probe ahead of its runtime.
        ASAN_OPTIONS: [process.env.ASAN_OPTIONS, "verify_asan_link_order=0"].filter(Boolean).join(":"),
      },
    });
    try {
      const pid = hostPid(session);
      const until = Date.now() + SOAK_SECONDS * 1000;
      let rounds = 0;
      while (Date.now() < until) {
        rounds += 1;
        if (rounds % 3 === 0) {
          // Leave the page while a round's answers are still on their way.
          await session.run(
            `(async (...args) => { ${WORKLOAD} })(...args).catch(() => null);
            window.__soakLeaving = true;
            setTimeout(() => location.reload(), 150); return true;`,
            base,
          );
          await session.waitUntil("the app after a reload", "return !window.__soakLeaving && document.readyState === 'complete' && !!window.__QUARLON__;");
        } else {
          expect(await session.run<number>(WORKLOAD, base)).toBeGreaterThan(200);
        }
        expect(isRunning(pid), `host alive after round ${rounds}`).toBe(true);
      }
      expect(await session.run(`return await window.__QUARLON__.invoke('secret_get', { key: 'soak-0' });`)).toMatch(/^v\d+$/);
      expect(hostPid(session)).toBe(pid);
      const probed = readFileSync(probeLog, "utf8");
      expect(probed).toContain(`PROBE active in pid ${pid}`);
      expect(probed.split("--\n").find((report) => report.includes("OFF-MAIN")) ?? "").toBe("");
      console.log(`soak: ${rounds} rounds in ${SOAK_SECONDS} s, host pid ${pid} stayed up, nothing of the engine left the main thread`);
    } finally {
      await session.close();
      rmSync(probeFolder, { recursive: true, force: true });
    }
  },
  (SOAK_SECONDS + 120) * 1000,
);
