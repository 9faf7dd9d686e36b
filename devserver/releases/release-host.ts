// A release host for update tests: serves a release manifest and package files from a
// folder over HTTPS, as the maker's release host would. The folder is read on every
// request, so a test can publish (or break) a release while the host runs.
import { readFile } from "node:fs/promises";
import { createServer, type Server } from "node:https";
import type { AddressInfo } from "node:net";
import { basename, join } from "node:path";

export interface ReleaseHostOptions {
  /** Holds `latest.json` and the package files it names. */
  folder: string;
  /** PEM key and certificate for TLS; tests make them with openssl at run time. */
  tls: { key: string; cert: string };
  host?: string;
  port?: number;
}

export interface ReleaseHost {
  /** "https://127.0.0.1:{port}" */
  url: string;
  /** URL of a file in the folder. */
  fileUrl(name: string): string;
  close(): Promise<void>;
}

export const MANIFEST_NAME = "latest.json";

export async function startReleaseHost(options: ReleaseHostOptions): Promise<ReleaseHost> {
  const server: Server = createServer({ key: options.tls.key, cert: options.tls.cert }, (req, res) => {
    const path = new URL(req.url ?? "/", "https://release.host").pathname;
    // Only plain file names below /releases/: nothing outside the folder can be named.
    const name = path.startsWith("/releases/") ? decodeURIComponent(path.slice("/releases/".length)) : "";
    if (req.method !== "GET" || !name || name !== basename(name) || name.startsWith(".")) {
      res.writeHead(404).end();
      return;
    }
    readFile(join(options.folder, name)).then(
      (body) => {
        const type = name.endsWith(".json") ? "application/json" : "application/octet-stream";
        res.writeHead(200, { "content-type": type, "content-length": body.length, "cache-control": "no-store" });
        res.end(body);
      },
      () => res.writeHead(404).end(),
    );
  });
  const host = options.host ?? "127.0.0.1";
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port ?? 0, host, resolve);
  });
  const url = `https://${host}:${(server.address() as AddressInfo).port}`;
  return {
    url,
    fileUrl: (name) => `${url}/releases/${encodeURIComponent(name)}`,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
