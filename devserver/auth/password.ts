import { createHash, timingSafeEqual } from "node:crypto";

/** Compares in constant time, so the answer time tells nothing about the password. */
export function passwordMatches(expected: string, given: string): boolean {
  const digest = (text: string) => createHash("sha256").update(text, "utf8").digest();
  return timingSafeEqual(digest(expected), digest(given));
}
