// Request bodies: read whole (with a size cap) and parsed as JSON when declared so.
import type { IncomingMessage } from "node:http";
import { HttpError } from "./reply.js";

/** Large enough for photo uploads, small enough that a runaway client cannot exhaust memory. */
export const MAX_BODY_BYTES = 20 * 1024 * 1024;

export async function readBody(req: IncomingMessage, limit = MAX_BODY_BYTES): Promise<Buffer> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > limit) throw new HttpError(413, "Anfrage zu groß.", "PAYLOAD_TOO_LARGE");
    chunks.push(chunk as Buffer);
  }
  return Buffer.concat(chunks);
}

/** The parsed JSON body, or undefined when the request declares no JSON body. */
export function parseJsonBody(contentType: string | undefined, raw: Buffer): unknown {
  if (raw.length === 0 || !contentType?.toLowerCase().includes("application/json")) return undefined;
  try {
    return JSON.parse(raw.toString("utf8"));
  } catch {
    throw new HttpError(400, "Ungültiger JSON-Body.", "INVALID_JSON");
  }
}
