import { expect, it } from "vitest";
import { base64ToBytes, bytesToBase64 } from "./base64.js";

it("round-trips bodies larger than one conversion slice, byte for byte", () => {
  const bytes = Uint8Array.from({ length: 0x8000 * 2 + 5 }, (_, i) => (i * 7) % 256);
  const text = bytesToBase64(bytes);
  expect(text).toBe(Buffer.from(bytes).toString("base64"));
  expect(Buffer.from(base64ToBytes(text)).equals(Buffer.from(bytes))).toBe(true);
  expect(bytesToBase64(new Uint8Array(0))).toBe("");
});
