// Version-4 UUIDs (RFC 4122) for idempotency keys.

const PATTERN = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
const VARIANT_DIGITS = "89ab";

/** A random integer in [0, 16). Prefers the platform's cryptographic source. */
function randomNibble(): number {
  const cryptoSource = globalThis.crypto;
  if (cryptoSource && typeof cryptoSource.getRandomValues === "function") {
    return cryptoSource.getRandomValues(new Uint8Array(1))[0] & 0x0f;
  }
  return Math.floor(Math.random() * 16);
}

/** Builds a v4 UUID from the canonical pattern; used where `crypto.randomUUID` is missing (insecure contexts). */
export function patternUuid(nibble: () => number = randomNibble): string {
  return PATTERN.replace(/[xy]/g, (slot) => (slot === "x" ? nibble().toString(16) : VARIANT_DIGITS[nibble() & 0x03]));
}

export function uuid(): string {
  const cryptoSource = globalThis.crypto;
  if (cryptoSource && typeof cryptoSource.randomUUID === "function") return cryptoSource.randomUUID();
  return patternUuid();
}
