// Helpers for the devserver's own tests: a server on a free port with a small
// station folder, JSON calls, sign-in, and an event-stream reader.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { startDevServer, type DevServer, type DevServerOptions } from "./server.js";
import { DEMO_TOTP_SECRET, totp } from "./auth/totp.js";
import { DEMO_PASSWORD } from "./state.js";

export const TEST_FILES: Record<string, string> = {
  "index.html": "<!doctype html><title>start</title>",
  "app/main.js": "export {};",
  "help.html": "<!doctype html><title>help</title>",
  "guide/index.html": "<!doctype html><title>guide</title>",
};

export interface JsonAnswer {
  status: number;
  headers: Headers;
  body: any;
}

export const OUTSIDE_SECRET = "SECRET-OUTSIDE-WWW";

export interface TestServer extends DevServer {
  /** Holds `www/` (served) and `secret.txt` (beside it, never to be served). */
  root: string;
  wwwDir: string;
  call(path: string, init?: { method?: string; token?: string; body?: unknown; headers?: Record<string, string> }): Promise<JsonAnswer>;
  sim(path: string, body?: unknown, method?: string): Promise<JsonAnswer>;
  signIn(email: string, password?: string): Promise<string>;
  stop(): Promise<void>;
}

export async function startTestServer(options: DevServerOptions = {}): Promise<TestServer> {
  const root = mkdtempSync(join(tmpdir(), "devserver-test-"));
  const wwwDir = join(root, "www");
  writeFileSync(join(root, "secret.txt"), OUTSIDE_SECRET);
  for (const [name, text] of Object.entries(TEST_FILES)) {
    mkdirSync(dirname(join(wwwDir, name)), { recursive: true });
    writeFileSync(join(wwwDir, name), text);
  }
  const server = await startDevServer({ port: 0, wwwDir, ...options });

  const call: TestServer["call"] = async (path, init = {}) => {
    const headers: Record<string, string> = { accept: "application/json", ...init.headers };
    if (init.token) headers.authorization = `Bearer ${init.token}`;
    if (init.body !== undefined) headers["content-type"] = "application/json";
    const res = await fetch(server.url + path, {
      method: init.method ?? (init.body === undefined ? "GET" : "POST"),
      headers,
      body: init.body === undefined ? undefined : JSON.stringify(init.body),
    });
    const text = await res.text();
    let body: unknown = text;
    if (res.headers.get("content-type")?.includes("application/json")) body = text === "" ? undefined : JSON.parse(text);
    return { status: res.status, headers: res.headers, body };
  };

  return {
    ...server,
    root,
    wwwDir,
    call,
    sim: (path, body, method) => call(`/__sim${path}`, { method: method ?? "POST", body }),
    async signIn(email, password = DEMO_PASSWORD) {
      const answer = await call("/api/auth/sign-in/email", { body: { email, password } });
      if (answer.status !== 200) throw new Error(`sign-in of ${email} failed: ${answer.status}`);
      return answer.headers.get("set-auth-token") as string;
    },
    async stop() {
      await server.close();
      rmSync(root, { recursive: true, force: true });
    },
  };
}

/** The demo second-factor code at a moment. */
export const demoCode = (timeMs = Date.now()): string => totp(DEMO_TOTP_SECRET, timeMs);

export interface SseFrame {
  event: string;
  data: string;
}

export interface SseReader {
  status: number;
  /** The next frame (comments included as event ":"), or null once the stream ended. */
  next(): Promise<SseFrame | null>;
  close(): void;
}

export async function openStream(url: string, token?: string): Promise<SseReader> {
  const controller = new AbortController();
  const res = await fetch(url + "/api/wms/events", {
    headers: { accept: "text/event-stream", ...(token ? { authorization: `Bearer ${token}` } : {}) },
    signal: controller.signal,
  });
  const reader = res.body!.getReader();
  const decoder = new TextDecoder();
  let buffer = "";
  return {
    status: res.status,
    async next() {
      for (;;) {
        const end = buffer.indexOf("\n\n");
        if (end >= 0) {
          const lines = buffer.slice(0, end).split("\n");
          buffer = buffer.slice(end + 2);
          if (lines.every((l) => l.startsWith(":"))) return { event: ":", data: lines.join("\n") };
          const field = (name: string) =>
            lines
              .filter((l) => l.startsWith(name + ":"))
              .map((l) => l.slice(name.length + 1).trim())
              .join("\n");
          return { event: field("event") || "message", data: field("data") };
        }
        const chunk = await reader.read().catch(() => ({ done: true, value: undefined }));
        if (chunk.done) return null;
        buffer += decoder.decode(chunk.value, { stream: true });
      }
    },
    close: () => controller.abort(),
  };
}
