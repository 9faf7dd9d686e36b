import { randomBytes } from "node:crypto";

/** An unguessable opaque token (256 random bits). */
export function newToken(): string {
  return randomBytes(32).toString("base64url");
}

/** The token of an "Authorization: Bearer …" header, or null. */
export function bearerToken(authorization: string | undefined): string | null {
  const match = /^Bearer\s+(\S+)\s*$/i.exec(authorization ?? "");
  return match ? match[1] : null;
}
