import { describe, expect, it, vi } from "vitest";
import { patternUuid, uuid } from "./uuid.js";

const V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe("uuid", () => {
  it("builds canonical v4 keys from the pattern for every random digit", () => {
    for (let digit = 0; digit < 16; digit++) expect(patternUuid(() => digit)).toMatch(V4);
  });

  it("falls back to the pattern where crypto.randomUUID is missing (insecure page contexts)", () => {
    vi.stubGlobal("crypto", { getRandomValues: globalThis.crypto.getRandomValues.bind(globalThis.crypto) });
    try {
      const keys = new Set(Array.from({ length: 100 }, () => uuid()));
      expect(keys.size).toBe(100);
      for (const key of keys) expect(key).toMatch(V4);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
