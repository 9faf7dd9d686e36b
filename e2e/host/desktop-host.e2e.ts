// The real executable under Xvfb, driven through WebKit's automation mode.
import { createServer, type IncomingHttpHeaders, type Server } from "node:http";
import { existsSync, readFileSync, renameSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { dropOnScreen } from "../support/drop.js";
import { WWW_DIR } from "../support/paths.js";
import { waitFor } from "../support/processes.js";
import { DesktopSession } from "../support/webdriver.js";
import { listWindows, startXvfb, type Xvfb } from "../support/xvfb.js";

let xvfb: Xvfb;
beforeAll(async () => {
  xvfb = await startXvfb();
});
afterAll(async () => {
  await xvfb?.stop();
});

async function withDesktop<T>(options: Partial<Parameters<typeof DesktopSession.start>[0]>, fn: (s: DesktopSession) => Promise<T>) {
  const session = await DesktopSession.start({ display: xvfb.display, ...options });
  try {
    return await fn(session);
  } finally {
    await session.close();
  }
}

describe("the window and the compiled-in application", () => {
  it("opens one undecorated window with its title and size, showing the start document from the table", async () => {
    // Nothing of the station application may be read from disk: hide the build's copy.
    const hidden = `${WWW_DIR}.hidden-by-test`;
    const hide = existsSync(WWW_DIR);
    if (hide) renameSync(WWW_DIR, hidden);
    try {
      await withDesktop({ env: { WMS_API_BASE_URL: undefined } }, async (session) => {
        expect(await session.url()).toBe("quarlon://app/index.html");
        const page = await session.run<{ title: string; modules: number; version: string }>(
          `return { title: document.title, modules: document.querySelectorAll('script[type=module]').length,
                    version: window.__QUARLON__.version };`,
        );
        expect(page.title).toBe("Quarlon WMS — Packtisch");
        expect(page.version).toMatch(/^\d+\.\d+\.\d+$/);
        // A module of the application ran: it loaded from the table as well.
        const fetched = await session.run<{ status: number; type: string | null; fallback: string }>(`
          const js = await fetch('/core/host.js');
          const missing = await (await fetch('/no/such/page')).text();
          return { status: js.status, type: js.headers.get('content-type'), fallback: missing.slice(0, 15) };`);
        expect(fetched).toEqual({ status: 200, type: "text/javascript; charset=utf-8", fallback: "<!doctype html>" });
        const windows = (await listWindows(xvfb.display)).filter((w) => w.title === "Quarlon WMS — Packtisch");
        expect(windows).toEqual([{ title: "Quarlon WMS — Packtisch", width: 1320, height: 860 }]);
      });
    } finally {
      if (hide) renameSync(hidden, WWW_DIR);
    }
  });

  it("ends the process when the window is closed", async () => {
    const session = await DesktopSession.start({ display: xvfb.display });
    try {
      const host = session.programPids().find((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").trim() === "quarlon_wms");
      expect(host).toBeDefined();
      await session.run("setTimeout(() => window.__QUARLON__.window.close(), 50); return true;");
      await waitFor("the program to end", async () => (existsSync(`/proc/${host}`) && !isZombie(host!) ? undefined : true));
    } finally {
      await session.close();
    }
  });
});

function isZombie(pid: number): boolean {
  try {
    return /\) Z /.test(readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return true;
  }
}

describe("the command bridge", () => {
  it("answers get_api_base_url from the environment, else the built-in default", async () => {
    const ask = `return await window.__QUARLON__.invoke('get_api_base_url');`;
    const withEnv = await withDesktop({ env: { WMS_API_BASE_URL: "  http://127.0.0.1:5173//  " } }, (s) => s.run(ask));
    expect(withEnv).toBe("http://127.0.0.1:5173");
    const withoutEnv = await withDesktop({ env: { WMS_API_BASE_URL: undefined } }, (s) => s.run(ask));
    expect(withoutEnv).toMatch(/^https:\/\/[^/]+$/);
  });

  it("stores a secret and reads it back through the Secret Service; unknown names get the shell's error", async () => {
    await withDesktop({ keyring: true }, async (session) => {
      const result = await session.run(`
        const q = window.__QUARLON__;
        const before = await q.invoke('secret_get', { key: 'session-token' });
        await q.invoke('secret_set', { key: 'session-token', value: 'tok-äöü-123' });
        const after = await q.invoke('secret_get', { key: 'session-token' });
        await q.invoke('secret_delete', { key: 'session-token' });
        const deleted = await q.invoke('secret_get', { key: 'session-token' });
        const wrongCase = await q.invoke('Print_raw', { printer: 'x', dataBase64: '' }).catch((e) => 'error: ' + e);
        const badArgs = await q.invoke('secret_set', { key: 'k' }).catch((e) => 'error: ' + e);
        return { before, after, deleted, wrongCase, badArgs };`);
      expect(result).toEqual({
        before: null,
        after: "tok-äöü-123",
        deleted: null,
        wrongCase: "error: Befehl „Print_raw“ nicht gefunden",
        badArgs: "error: Ungültiges Argument „value“ für Befehl „secret_set“: fehlt",
      });
    });
  });
});

describe("the HTTP transport", () => {
  let server: Server;
  let port = 0;
  const seen: Array<{ method?: string; headers: IncomingHttpHeaders; body: string }> = [];
  beforeAll(async () => {
    server = createServer((req, res) => {
      let body = "";
      req.on("data", (c) => (body += c));
      req.on("end", () => {
        seen.push({ method: req.method, headers: req.headers, body });
        res.writeHead(201, "Created", { "content-type": "application/json", "x-reply": "yes" });
        res.end(JSON.stringify({ echoed: body }));
      });
    });
    await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
    port = (server.address() as { port: number }).port;
  });
  afterAll(() => new Promise<void>((r) => server.close(() => r())));

  it("carries a request to a loopback server and refuses one outside its scope", async () => {
    await withDesktop({}, async (session) => {
      const result = await session.run<{
        head: { status: number; statusText: string };
        reply: string | undefined;
        body: string;
        refused: string;
        badBody: string;
      }>(
        `const [url] = args;
        const http = window.__QUARLON__.http;
        const id = await http.open({ method: 'POST', url, headers: [['Origin', 'quarlon://app'], ['Content-Type', 'text/plain']],
                                    bodyBase64: btoa(unescape(encodeURIComponent('Grüße'))) });
        const head = await http.send(id);
        let bytes = '';
        for (;;) {
          const chunk = atob(await http.readChunk(head.bodyId));
          bytes += chunk.slice(0, -1);
          if (chunk.charCodeAt(chunk.length - 1) === 1) break;
        }
        const refused = await http.open({ method: 'GET', url: 'http://example.com/', headers: [], bodyBase64: null })
          .then(() => 'opened', (e) => String(e));
        const badBody = await http.open({ method: 'POST', url, headers: [], bodyBase64: 'Zm9v!' })
          .then(() => 'opened', (e) => String(e));
        return { head: { status: head.status, statusText: head.statusText },
                 reply: head.headers.find(([n]) => n.toLowerCase() === 'x-reply')?.[1],
                 body: decodeURIComponent(escape(bytes)), refused, badBody };`,
        `http://127.0.0.1:${port}/api/echo`,
      );
      expect(result.head).toEqual({ status: 201, statusText: "Created" });
      expect(result.reply).toBe("yes");
      expect(JSON.parse(result.body)).toEqual({ echoed: "Grüße" });
      expect(result.refused).not.toBe("opened");
      // An invalid body is an error, never an empty body sent in its place.
      expect(result.badBody).toMatch(/^Ungültiger Anfrageinhalt: /);
      expect(seen).toHaveLength(1);
      expect(seen[0]).toMatchObject({ method: "POST", body: "Grüße" });
      expect(seen[0].headers.origin).toBe("quarlon://app");
    });
  });
});

describe("the bridge belongs to the app's main frame", () => {
  // A page of another origin: it tries the bridge itself and reports to whoever embeds it.
  const PROBE = `<script>
    const tell = (text) => parent.postMessage(text, "*");
    tell("loaded " + location.protocol);
    const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quarlon;
    if (handler) handler.postMessage(JSON.stringify({ kind: "invoke", command: "secret_get", args: { key: "session-token" } }))
      .then((value) => tell("answered " + value), (error) => tell("refused " + error));
  </script>`;
  let foreign: Server;
  let foreignUrl = "";
  let foreignHits = 0;
  beforeAll(async () => {
    foreign = createServer((req, res) => {
      foreignHits += 1;
      res.writeHead(200, { "content-type": req.url?.endsWith(".js") ? "text/javascript" : "text/html", "access-control-allow-origin": "*" });
      res.end(req.url?.endsWith(".js") ? "window.__foreignScriptRan = true;" : PROBE);
    });
    await new Promise<void>((r) => foreign.listen(0, "127.0.0.1", r));
    foreignUrl = `http://127.0.0.1:${(foreign.address() as { port: number }).port}`;
  });
  afterAll(() => new Promise<void>((r) => foreign.close(() => r())));

  it("gives frames, foreign scripts and messages without the page key nothing", async () => {
    await withDesktop({ keyring: true }, async (session) => {
      const result = await session.run<{ heard: string[]; direct: string; foreignScript: boolean; fetched: string }>(
        `const [foreignUrl, probe] = args;
        const q = window.__QUARLON__;
        await q.invoke('secret_set', { key: 'session-token', value: 'tok-secret' });
        const heard = [];
        window.addEventListener('message', (event) => heard.push(String(event.data)));
        for (const src of ['data:text/html,' + encodeURIComponent(probe), foreignUrl + '/frame.html']) {
          const frame = document.createElement('iframe');
          frame.src = src;
          document.body.append(frame);
        }
        const script = document.createElement('script');
        script.src = foreignUrl + '/x.js';
        document.head.append(script);
        const fetched = await fetch(foreignUrl + '/api').then(() => 'fetched', (e) => 'blocked');
        // The handler itself is reachable from any script; without the injected object's key it answers nothing.
        const direct = await window.webkit.messageHandlers.quarlon
          .postMessage(JSON.stringify({ kind: 'invoke', command: 'secret_get', args: { key: 'session-token' } }))
          .then((v) => 'answered ' + v, (e) => "refused " + (e.message ?? e));
        await new Promise((r) => setTimeout(r, 1500));
        return { heard, direct, foreignScript: window.__foreignScriptRan === true, fetched };`,
        foreignUrl,
        PROBE,
      );
      expect(result.heard.filter((text) => text.includes("tok-secret"))).toEqual([]);
      expect(result.direct).toBe("refused Kein Zugriff");
      expect(result.foreignScript).toBe(false);
      expect(result.fetched).toBe("blocked");
      expect(foreignHits).toBe(0);
      // The app itself still reads it.
      expect(await session.run(`return await window.__QUARLON__.invoke('secret_get', { key: 'session-token' });`)).toBe("tok-secret");
    });
  });

  it("keeps the window on the app: foreign addresses, files and new windows open nowhere", async () => {
    await withDesktop({}, async (session) => {
      for (const target of [`${foreignUrl}/page.html`, "file:///etc/hostname", "data:text/html,<p>x</p>"]) {
        await session.run(`location.href = args[0]; return true;`, target);
        await new Promise((r) => setTimeout(r, 700));
        expect(await session.url()).toBe("quarlon://app/index.html");
      }
      const opened = await session.run(`return window.open(args[0]) === null;`, `${foreignUrl}/popup.html`);
      expect(opened).toBe(true);
      expect(foreignHits).toBe(0);
      // A reload is a navigation inside the app and still works.
      await session.run(`setTimeout(() => location.reload(), 0); return true;`);
      await session.waitUntil("the app after a reload", `return document.readyState === 'complete' && !!window.__QUARLON__;`);
      expect(await session.url()).toBe("quarlon://app/index.html");
    });
  });

  it("keeps the window on the app when a link or a file is dropped on it", async () => {
    await withDesktop({}, async (session) => {
      // Dropped on plain page, not on a text field: a field would take the address as text.
      const spot = await session.run<{ x: number; y: number; target: string }>(`
        window.__beforeDrops = true;
        window.__dragEnters = [];
        document.addEventListener('dragenter', (event) => window.__dragEnters.push(event.isTrusted), true);
        const x = innerWidth - 40, y = innerHeight - 40;
        const target = document.elementFromPoint(x, y);
        return { x: window.screenX + x, y: window.screenY + y, target: target.closest('input, textarea, [contenteditable]') ? 'field' : 'page' };`);
      expect(spot.target).toBe("page");
      for (const uri of [`${foreignUrl}/dropped.html`, "file:///etc/hostname"]) {
        await dropOnScreen(xvfb.display, spot.x, spot.y, [uri]);
        await new Promise((r) => setTimeout(r, 700));
        expect(await session.url()).toBe("quarlon://app/index.html");
      }
      // Both drags reached the page as real drags, and the page was never left or reloaded.
      const page = await session.run<{ kept: boolean; trusted: boolean[] }>(
        `return { kept: window.__beforeDrops === true, trusted: [...new Set(window.__dragEnters)] };`,
      );
      expect(page).toEqual({ kept: true, trusted: [true] });
      expect(foreignHits).toBe(0);
    });
  });

  it("refuses a message nested a million deep and keeps answering", async () => {
    await withDesktop({}, async (session) => {
      const answers = await session.run<string[]>(`
        const deep = '['.repeat(1000000) + ']'.repeat(1000000);
        const post = (text) => window.webkit.messageHandlers.quarlon.postMessage(text).then((v) => 'answered ' + v, (e) => "refused " + (e.message ?? e));
        return [
          await post(deep),
          await post('{"kind":"invoke","command":"get_api_base_url","args":{"a":' + deep + '}}'),
          await window.__QUARLON__.invoke('get_api_base_url').then(() => 'still answering'),
        ];`);
      expect(answers).toEqual(["refused Ungültige Nachricht", "refused Ungültige Nachricht", "still answering"]);
    });
  });
});
