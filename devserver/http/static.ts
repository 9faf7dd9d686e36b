// The compiled station application, served from one folder with the same fallbacks
// as the desktop host: exact file, then ".html", then "/index.html", then the start
// document. Nothing outside the folder is ever served, also not through symbolic links.
import { createReadStream } from "node:fs";
import { realpath, stat } from "node:fs/promises";
import type { IncomingMessage, ServerResponse } from "node:http";
import { extname, resolve, sep } from "node:path";

const CONTENT_TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".jpeg": "image/jpeg",
  ".ico": "image/x-icon",
  ".woff2": "font/woff2",
  ".map": "application/json; charset=utf-8",
};

function plain(res: ServerResponse, status: number, text: string, headers: Record<string, string> = {}): void {
  res.writeHead(status, { ...headers, "content-type": "text/plain; charset=utf-8" });
  res.end(text);
}

/** The real path of a regular file inside `root` (already a real path), or null. */
async function fileInside(root: string, candidate: string): Promise<string | null> {
  try {
    const real = await realpath(candidate);
    if (!real.startsWith(root + sep)) return null;
    return (await stat(real)).isFile() ? real : null;
  } catch {
    return null;
  }
}

/**
 * Maps a URL path to the file to serve, or null. A path that decodes to something
 * odd (NUL, backslash, an escape from the folder) maps to nothing at all rather than
 * falling back to the start document.
 */
export async function resolveStaticFile(wwwDir: string, urlPath: string): Promise<string | null> {
  let decoded: string;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes("\0") || decoded.includes("\\")) return null;
  const root = await realpath(wwwDir).catch(() => null);
  if (root === null) return null;
  const target = resolve(root, "." + decoded);
  if (target !== root && !target.startsWith(root + sep)) return null;

  const base = target.endsWith(sep) ? target.slice(0, -1) : target;
  for (const candidate of [target, base + ".html", base + sep + "index.html", resolve(root, "index.html")]) {
    const file = await fileInside(root, candidate);
    if (file) return file;
  }
  return null;
}

export async function serveStatic(req: IncomingMessage, res: ServerResponse, urlPath: string, wwwDir: string, headers: Record<string, string>): Promise<void> {
  if (req.method !== "GET" && req.method !== "HEAD") {
    return plain(res, 405, "Method not allowed\n", { ...headers, allow: "GET, HEAD" });
  }
  const file = await resolveStaticFile(wwwDir, urlPath);
  if (!file) return plain(res, 404, "Not found (is the station application built? node tools/build-ui.mjs)\n", headers);
  const { size } = await stat(file);
  res.writeHead(200, {
    ...headers,
    "content-type": CONTENT_TYPES[extname(file).toLowerCase()] ?? "application/octet-stream",
    "content-length": String(size),
    "cache-control": "no-store",
    "x-content-type-options": "nosniff",
  });
  if (req.method === "HEAD") return void res.end();
  createReadStream(file)
    .on("error", () => res.destroy())
    .pipe(res);
}
