// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import type { ConnectionState } from "./event-types.js";
import { createNotifier } from "./notifier.js";
import { mountRealtimeIndicator } from "./realtime-indicator.js";

/** A status source whose state the test sets. */
function fakeSource(initial: ConnectionState | null = null) {
  const notifier = createNotifier<{ status: ConnectionState }>();
  const source = {
    status: initial,
    on: notifier.on,
    publish(state: ConnectionState) {
      source.status = state;
      notifier.emit("status", state);
    },
  };
  return source;
}

let slot: HTMLElement;
beforeEach(() => {
  document.body.innerHTML = "";
  slot = document.body.appendChild(document.createElement("div"));
});

const indicator = () => slot.querySelector(".rt-indicator") as HTMLElement;
const classes = () => [...indicator().classList].filter((name) => name !== "rt-indicator");

describe("realtime indicator", () => {
  it("reads Offline until the first state arrives, with its tooltip", () => {
    mountRealtimeIndicator(slot, fakeSource());
    expect(indicator().textContent).toBe("Offline");
    expect(indicator().title).toBe("Realtime-Verbindung");
    expect(classes()).toEqual([]);
  });

  it.each<[ConnectionState, string[], string]>([
    ["on", ["on"], "Live"],
    ["err", ["err"], "Verbindungsfehler"],
    ["off", [], "Offline"],
  ])("shows %s with classes %j and the label %s, also after another state", (state, expectedClasses, label) => {
    const source = fakeSource();
    mountRealtimeIndicator(slot, source);
    source.publish(state === "on" ? "err" : "on");
    source.publish(state);
    expect(classes()).toEqual(expectedClasses);
    expect(indicator().textContent).toBe(label);
  });

  it("shows the current state when mounted after the stream connected", () => {
    mountRealtimeIndicator(slot, fakeSource("on"));
    expect(indicator().textContent).toBe("Live");
  });

  it("teardown removes the indicator and stops following the state", () => {
    const source = fakeSource();
    const teardown = mountRealtimeIndicator(slot, source);
    const element = indicator();
    teardown();
    source.publish("on");
    expect(slot.childElementCount).toBe(0);
    expect(element.textContent).toBe("Offline");
  });
});
