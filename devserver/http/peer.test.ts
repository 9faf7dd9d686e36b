import { describe, expect, it } from "vitest";
import { isLoopbackAddress, normalizeAddress } from "./peer.js";

describe("isLoopbackAddress", () => {
  it.each([
    ["127.0.0.1", true],
    ["127.1.2.3", true],
    ["::1", true],
    ["0:0:0:0:0:0:0:1", true],
    ["::ffff:127.0.0.1", true],
    ["::FFFF:127.0.0.1", true],
    ["10.0.0.5", false],
    ["192.168.1.20", false],
    ["128.0.0.1", false],
    ["::ffff:192.168.1.20", false],
    ["::", false],
    ["::2", false],
    ["fe80::1", false],
    ["127.0.0.256", false],
    ["127.0.0", false],
    ["localhost", false],
    ["", false],
  ])("%j → %s", (address, loopback) => {
    expect(isLoopbackAddress(address)).toBe(loopback);
  });

  it("writes IPv4-mapped addresses as plain IPv4", () => {
    expect(normalizeAddress("::ffff:10.1.2.3")).toBe("10.1.2.3");
    expect(normalizeAddress("fe80::1")).toBe("fe80::1");
  });
});
