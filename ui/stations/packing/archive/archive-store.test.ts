import { expect, test } from "vitest";
import type { ConnectionState } from "../../../core/events/event-types.js";
import type { Release } from "../../../core/kit/logic/release.js";
import { followOrderEvents } from "./archive-store.js";
import type { ArchiveCache } from "./logic/archive-cache.js";

function fakeEvents(status: ConnectionState | null) {
  const handlers = new Map<string, Set<(payload: never) => void>>();
  return {
    status,
    on(name: string, handler: (payload: never) => void): Release {
      handlers.set(name, (handlers.get(name) ?? new Set()).add(handler));
      return () => void handlers.get(name)?.delete(handler);
    },
    emit(name: string, payload: unknown) {
      for (const handler of handlers.get(name) ?? []) handler(payload as never);
    },
  };
}

test("the cache hears every changed order and is marked stale on every error, stop and reconnect, not on the first connection", () => {
  const heard: Array<string | null> = [];
  let stale = 0;
  const cache = { orderChanged: async (id: string | null) => void heard.push(id), markStale: () => void (stale += 1) } as unknown as ArchiveCache;
  const events = fakeEvents(null);
  followOrderEvents(events, cache);
  events.emit("status", "on");
  expect(stale).toBe(0);
  events.emit("order_changed", { type: "order_changed", entityId: 42 });
  events.emit("order_changed", { type: "order_changed" });
  expect(heard).toEqual(["42", null]);
  events.emit("status", "err");
  events.emit("status", "on");
  events.emit("status", "off");
  expect(stale).toBe(3);
});
