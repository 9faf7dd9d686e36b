import { describe, expect, it } from "vitest";
import { base32Decode, DEMO_TOTP_SECRET, matchTotpStep, totp } from "./totp.js";

// RFC 6238 appendix B, SHA-1 key "12345678901234567890" (8-digit vectors; 6 digits are their last six).
const RFC_SECRET = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

describe("totp", () => {
  it("decodes base32 (case, padding and blanks tolerated) and refuses other characters", () => {
    expect(base32Decode(RFC_SECRET).toString()).toBe("12345678901234567890");
    expect(base32Decode("mzxw 6yq=").toString()).toBe("foob");
    expect(() => base32Decode("ABC1")).toThrow(/invalid base32/);
  });

  it.each([
    [59, "94287082"],
    [1111111109, "07081804"],
    [1111111111, "14050471"],
    [1234567890, "89005924"],
    [2000000000, "69279037"],
    [20000000000, "65353130"],
  ])("matches the RFC vector at T=%i", (seconds, code) => {
    expect(totp(RFC_SECRET, seconds * 1000, 8)).toBe(code);
    expect(totp(RFC_SECRET, seconds * 1000)).toBe(code.slice(2));
  });

  it("accepts one step of drift either way and nothing further", () => {
    const now = 1_700_000_000_000;
    const step = Math.floor(now / 30_000);
    for (const [offset, accepted] of [
      [0, true],
      [-1, true],
      [1, true],
      [-2, false],
      [2, false],
    ] as const) {
      const code = totp(DEMO_TOTP_SECRET, now + offset * 30_000);
      expect(matchTotpStep(DEMO_TOTP_SECRET, code, now)).toBe(accepted ? step + offset : null);
    }
  });

  it.each(["", "12345", "1234567", "abcdef", " 12345"])("refuses the malformed code %j", (code) => {
    expect(matchTotpStep(DEMO_TOTP_SECRET, code, Date.now())).toBeNull();
  });
});
