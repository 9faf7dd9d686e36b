import { describe, expect, it } from "vitest";
import { createInstanceId, parseTenantSwitchSignal, TENANT_SWITCH_SIGNAL_KEY, writeTenantSwitchSignal } from "./tenant-switch-signal.js";

const valid = { version: 1, tenantId: "t-1", sourceId: "src-a", emittedAt: "2025-03-01T08:00:00.000Z" };

describe("tenant-switch signal", () => {
  it("writes the signal that it reads back", () => {
    const written = new Map<string, unknown>();
    writeTenantSwitchSignal({ setJson: (key, value) => (written.set(key, value), true) }, "t-1", "src-a", new Date(valid.emittedAt));
    const text = JSON.stringify(written.get(TENANT_SWITCH_SIGNAL_KEY));
    expect(parseTenantSwitchSignal(text)).toEqual(valid);
  });

  it.each([
    ["not JSON", "{oops"],
    ["removed", null],
    ["a list", "[]"],
    ["version 2", JSON.stringify({ ...valid, version: 2 })],
    ["version as text", JSON.stringify({ ...valid, version: "1" })],
    ["blank tenant", JSON.stringify({ ...valid, tenantId: " " })],
    ["missing source", JSON.stringify({ ...valid, sourceId: undefined })],
    ["numeric time", JSON.stringify({ ...valid, emittedAt: 1 })],
  ])("ignores a malformed signal: %s", (_case, text) => {
    expect(parseTenantSwitchSignal(text)).toBeNull();
  });

  it("names an instance by a random UUID, else by time and chance", () => {
    expect(createInstanceId(() => "uuid-1")).toBe("uuid-1");
    expect(
      createInstanceId(
        null,
        () => 1700000000000,
        () => 0.25,
      ),
    ).toBe("window-1700000000000-0.25");
  });
});
