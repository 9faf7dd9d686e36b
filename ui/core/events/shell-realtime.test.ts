// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import type { ConnectionState } from "./event-types.js";
import { createNotifier } from "./notifier.js";
import { createShellRealtime } from "./shell-realtime.js";

function fakeStream() {
  const notifier = createNotifier<{ status: ConnectionState }>();
  const stream = {
    status: null as ConnectionState | null,
    on: notifier.on,
    start: vi.fn(() => {
      stream.status = "on";
      notifier.emit("status", "on");
    }),
    stop: vi.fn(() => {
      stream.status = "off";
      notifier.emit("status", "off");
    }),
  };
  return stream;
}

describe("shell realtime", () => {
  it("starts the stream with one indicator per slot, also when entered again after a stop", () => {
    const stream = fakeStream();
    const realtime = createShellRealtime(stream);
    const slot = document.createElement("span");
    realtime.start(slot);
    expect(slot.textContent).toBe("Live");
    realtime.stop();
    expect(slot.textContent).toBe("Offline");
    realtime.start(slot);
    expect(slot.querySelectorAll(".rt-indicator")).toHaveLength(1);
    expect(slot.textContent).toBe("Live");
    expect(stream.start).toHaveBeenCalledTimes(2);
    expect(stream.stop).toHaveBeenCalledTimes(1);
  });

  it("moves the indicator when the shell hands over a new slot", () => {
    const realtime = createShellRealtime(fakeStream());
    const first = document.createElement("span");
    const second = document.createElement("span");
    realtime.start(first);
    realtime.start(second);
    expect(first.childElementCount).toBe(0);
    expect(second.textContent).toBe("Live");
  });
});
