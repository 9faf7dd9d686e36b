// Idempotency-Key replay: a mutation is done once per scope (user, or client address
// before sign-in) and key; every repeat gets the very first answer, also while the
// first one is still being worked on. A key reused for a different request (method,
// path or body) is refused with 422, as the IETF Idempotency-Key draft asks, so a
// client that reuses keys wrongly fails here instead of getting a stranger's answer.
import { createHash } from "node:crypto";
import { HttpError, type Reply } from "./reply.js";

/** Keys remembered per scope; the oldest are forgotten first. */
const MAX_KEYS_PER_SCOPE = 1000;
const MAX_KEY_LENGTH = 255;

export const MUTATING_METHODS = new Set(["POST", "PUT", "PATCH", "DELETE"]);

/** The request's key, null when none was sent; a blank or oversized key is refused. */
export function idempotencyKeyOf(header: string | undefined): string | null {
  if (header === undefined) return null;
  const key = header.trim();
  if (key === "" || key.length > MAX_KEY_LENGTH) {
    throw new HttpError(400, "Ungültiger Idempotency-Key.", "INVALID_IDEMPOTENCY_KEY");
  }
  return key;
}

export const KEY_REUSED_MESSAGE = "Idempotency-Key wurde bereits für eine andere Anfrage verwendet.";

/** What makes two requests "the same request" for a key: method, path and the exact body bytes. */
export function requestFingerprint(method: string, path: string, body: Uint8Array): string {
  return `${method} ${path} ${createHash("sha256").update(body).digest("hex")}`;
}

interface Remembered {
  fingerprint: string;
  reply: Promise<Reply>;
}

export class IdempotencyStore {
  private readonly scopes = new Map<string, Map<string, Remembered>>();

  async run(scope: string, key: string, fingerprint: string, mutation: () => Promise<Reply>): Promise<{ reply: Reply; replayed: boolean }> {
    let keys = this.scopes.get(scope);
    if (!keys) {
      keys = new Map();
      this.scopes.set(scope, keys);
    }
    const first = keys.get(key);
    if (first) {
      if (first.fingerprint !== fingerprint) throw new HttpError(422, KEY_REUSED_MESSAGE, "IDEMPOTENCY_KEY_REUSED");
      return { reply: await first.reply, replayed: true };
    }

    const pending = mutation();
    const remembered = { fingerprint, reply: pending };
    keys.set(key, remembered);
    if (keys.size > MAX_KEYS_PER_SCOPE) keys.delete(keys.keys().next().value as string);
    try {
      return { reply: await pending, replayed: false };
    } catch (error) {
      // No answer was produced, so there is nothing to replay: a retry may try again.
      if (keys.get(key) === remembered) keys.delete(key);
      throw error;
    }
  }

  clear(): void {
    this.scopes.clear();
  }
}
