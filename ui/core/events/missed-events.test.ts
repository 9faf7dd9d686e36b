import { describe, expect, it } from "vitest";
import type { ConnectionState } from "./event-types.js";
import { watchMissedEvents } from "./missed-events.js";
import { createNotifier } from "./notifier.js";

function run(initial: ConnectionState | null, states: ConnectionState[]): number {
  const notifier = createNotifier<{ status: ConnectionState }>();
  let missed = 0;
  const unsubscribe = watchMissedEvents({ status: initial, on: notifier.on }, () => missed++);
  for (const state of states) notifier.emit("status", state);
  unsubscribe();
  notifier.emit("status", "err");
  return missed;
}

describe("missed events", () => {
  it.each<[string, ConnectionState | null, ConnectionState[], number]>([
    ["the first connection is no loss", null, ["on"], 0],
    ["a reconnect after the stream simply ended", null, ["on", "on"], 1],
    ["failure, then reconnect", null, ["on", "err", "on"], 2],
    ["failures before the first connection", null, ["err", "err", "on"], 2],
    ["stop", null, ["on", "off"], 1],
    ["subscribed while connected: the next on is a reconnect", "on", ["on"], 1],
    ["subscribed after a failure: the next on is the first connection", "err", ["on"], 0],
  ])("%s", (_, initial, states, expected) => {
    expect(run(initial, states)).toBe(expected);
  });
});
