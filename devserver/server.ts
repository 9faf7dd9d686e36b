// The simulated warehouse server in one process: station application, REST
// interface with event stream under /api, test controls under /__sim.
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import type { SignInLimits } from "./auth/sign-in-guard.js";
import { base32Decode } from "./auth/totp.js";
import { handleApi } from "./http/api.js";
import { corsHeaders, originPolicy, preflightHeaders, type OriginCheck } from "./http/cors.js";
import { MEDIA_PREFIX, serveMedia } from "./http/media.js";
import { isLoopbackAddress, peerAddress } from "./http/peer.js";
import { fail, sendReply } from "./http/reply.js";
import { serveStatic } from "./http/static.js";
import type { RateLimit } from "./http/traffic.js";
import { dispatch } from "./http/dispatch.js";
import { API_ROUTES } from "./routes/index.js";
import { SIM_ROUTES } from "./sim/controls.js";
import { defaultSettings, DevState } from "./state.js";

export const DEFAULT_PORT = 5173;
export const DEFAULT_HOST = "127.0.0.1";
export const DEFAULT_WWW_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "../build/www");

export interface DevServerOptions {
  /** 0 picks a free port. */
  port?: number;
  host?: string;
  wwwDir?: string;
  demoPassword?: string;
  totpSecret?: string;
  rateLimit?: Partial<RateLimit>;
  signInLimits?: Partial<SignInLimits>;
  keepAliveMs?: number;
  now?: () => number;
  /** Generated open orders of the demo tenant (default 300; 0 keeps only the hand-written ones). */
  crowdOrders?: number;
}

export interface DevServer {
  url: string;
  port: number;
  state: DevState;
  close(): Promise<void>;
}

const isUnder = (path: string, prefix: string) => path === prefix || path.startsWith(prefix + "/");

interface Site {
  state: DevState;
  wwwDir: string;
  allowOrigin: OriginCheck;
}

async function handleRequest(site: Site, req: IncomingMessage, res: ServerResponse): Promise<void> {
  const target = req.url ?? "";
  if (!target.startsWith("/")) return sendReply(res, fail(400, "Ungültige Anfrage.", "BAD_REQUEST"));
  const url = new URL(`http://devserver${target}`);

  const origin = req.headers.origin;
  if (origin !== undefined && !site.allowOrigin(origin, req.headers.host)) {
    return sendReply(res, fail(403, "Herkunft nicht zugelassen.", "ORIGIN_FORBIDDEN"));
  }
  if (origin !== undefined && req.method === "OPTIONS") {
    res.writeHead(204, preflightHeaders(origin));
    return void res.end();
  }
  const headers = origin === undefined ? {} : corsHeaders(origin);
  const peer = peerAddress(req);

  if (isUnder(url.pathname, "/__sim")) {
    // Unknown to everyone but the machine itself.
    if (!isLoopbackAddress(peer)) return sendReply(res, fail(404, "Nicht gefunden.", "NOT_FOUND"), headers);
    return sendReply(res, await dispatch(SIM_ROUTES, req, url, site.state, peer), headers);
  }
  if (isUnder(url.pathname, "/api")) return handleApi(API_ROUTES, req, res, url, site.state, peer, headers);
  if (isUnder(url.pathname, MEDIA_PREFIX)) return serveMedia(req, res, url.pathname, site.state, headers);
  return serveStatic(req, res, url.pathname, site.wwwDir, headers);
}

export async function startDevServer(options: DevServerOptions = {}): Promise<DevServer> {
  const defaults = defaultSettings();
  if (options.totpSecret !== undefined && base32Decode(options.totpSecret).length < 10) {
    throw new Error("the TOTP secret must be base32 of at least 80 bits");
  }
  const state = new DevState({
    demoPassword: options.demoPassword ?? defaults.demoPassword,
    totpSecret: options.totpSecret ?? defaults.totpSecret,
    rateLimit: { ...defaults.rateLimit, ...options.rateLimit },
    signInLimits: { ...defaults.signInLimits, ...options.signInLimits },
    keepAliveMs: options.keepAliveMs ?? defaults.keepAliveMs,
    now: options.now ?? defaults.now,
    crowdOrders: options.crowdOrders ?? defaults.crowdOrders,
  });
  const host = options.host ?? DEFAULT_HOST;
  const site: Site = { state, wwwDir: resolve(options.wwwDir ?? DEFAULT_WWW_DIR), allowOrigin: () => false };

  const server = createServer((req, res) => {
    handleRequest(site, req, res).catch((error: unknown) => {
      console.error(`devserver: ${req.method} ${req.url} failed:`, error);
      sendReply(res, fail(500, "Interner Serverfehler.", "INTERNAL_ERROR"));
    });
  });
  await new Promise<void>((done, failed) => {
    server.once("error", failed);
    server.listen(options.port ?? DEFAULT_PORT, host, () => {
      server.off("error", failed);
      done();
    });
  });
  const { port } = server.address() as AddressInfo;
  site.allowOrigin = originPolicy(host, port);
  const urlHost = host.includes(":") ? `[${host}]` : host;

  return {
    url: `http://${urlHost}:${port}`,
    port,
    state,
    close: () =>
      new Promise<void>((done) => {
        state.events.reset();
        server.close(() => done());
        server.closeAllConnections();
      }),
  };
}
