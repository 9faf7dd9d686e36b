// When may a cache that follows the stream incrementally have missed events? After every failure
// or stop, and after every reconnect: the stream carries no history, so whatever changed while it
// was down is only seen by a full reload.
import type { ConnectionState } from "./event-types.js";
import type { Release } from "../kit/logic/release.js";

export interface StatusSource {
  readonly status: ConnectionState | null;
  on(name: "status", handler: (state: ConnectionState) => void): Release;
}

/**
 * Calls `onMissed` on every "err" and "off", and on every "on" after an earlier one. A stream that
 * is already connected when the cache subscribes counts as the earlier "on", so the next
 * reconnect is not mistaken for the first connection.
 */
export function watchMissedEvents(source: StatusSource, onMissed: () => void): Release {
  let connectedBefore = source.status === "on";
  return source.on("status", (state) => {
    if (state === "on" && !connectedBefore) {
      connectedBefore = true;
      return;
    }
    onMissed();
  });
}
