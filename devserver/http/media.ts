// Pictures the simulated server hosts itself (a real server's would come from its media store),
// so that the demo and the tests never reach the internet for an image. Like every tenant's
// data they need the session's token, and show only the tenant's own products.
import type { IncomingMessage, ServerResponse } from "node:http";
import { PRODUCT_IMAGE_PATH, productImageSvg } from "../data/catalogue/images.js";
import type { DevState } from "../state.js";
import { fail, sendReply, unauthorized } from "./reply.js";

export const MEDIA_PREFIX = "/media";

export function serveMedia(req: IncomingMessage, res: ServerResponse, pathname: string, state: DevState, headers: Record<string, string>): void {
  if (req.method !== "GET" && req.method !== "HEAD") return sendReply(res, fail(405, "Nur GET.", "METHOD_NOT_ALLOWED"), headers);
  const session = state.sessions.ofRequest(req.headers);
  if (!session) return sendReply(res, unauthorized().toReply(), headers);
  const id = pathname.startsWith(PRODUCT_IMAGE_PATH) && pathname.endsWith(".svg") ? pathname.slice(PRODUCT_IMAGE_PATH.length, -".svg".length) : null;
  const product = id === null ? undefined : state.data.catalogue.products.find((p) => p.id === id && p.tenant_id === session.tenantId);
  if (!product) return sendReply(res, fail(404, "Bild nicht gefunden.", "NOT_FOUND"), headers);
  const body = productImageSvg(product);
  res.writeHead(200, {
    ...headers,
    "content-type": "image/svg+xml; charset=utf-8",
    "cache-control": "public, max-age=3600",
    "content-length": Buffer.byteLength(body),
  });
  res.end(req.method === "HEAD" ? undefined : body);
}
